# The order of the libraries, written once. A library may depend on (and include)
# only libraries of an earlier layer, or of its own layer listed before it here.
# Every library must appear in its layer's list; a new library goes after the
# libraries it uses and before those that use it.

# The layers, lowest first (a folder's layer is its first path component).
set(DF_LAYERS platform simulation client app servers tests bench fuzz)

# Layers a unit of a layer may never use, even though they come before it: the
# local services are built on the platform alone, never on the game.
set(DF_FORBIDDEN_servers client app)

set(DF_ORDER_platform
  df_log
  df_lazy_library
  df_bytes
  df_memory
  df_image_codec
  df_engine
  df_engine_ui
  df_engine_fx
  df_engine_skeleton
  df_engine_tutorial
  df_http
  df_engine_assets
  df_tournaments_client
  df_phone
  df_render
  df_rooms_protocol
  df_chat_protocol
  df_rtc_protocol
  df_boost_net
  df_rooms
  df_chat_client
  df_rtc_media
  df_rtc
  df_call_audio
  df_sim
  df_sim_assets
  df_sim_bt
  df_sim_physics
  df_sim_physics_frame)

set(DF_ORDER_simulation
  df_sim_state
  df_sim_messages
  df_sim_rules
  df_sim_replay
  df_sim_autoplay
  df_sim_room_steps)

# The vocabulary the client's subsystems share (game states, player settings, the
# page and widget bases) is in df_services, below them all; the shared pop-ups and
# controls in df_widgets; the online layer (lobby) below the subsystems built on it;
# the menus on top, used only by the app.
set(DF_ORDER_client
  df_services
  df_api
  df_widgets
  df_assets
  df_match
  df_match_view
  df_match_presentation
  df_animation_widgets
  df_phone_services
  df_diagnostics
  df_service_pages
  df_match_play
  df_lobby_pages
  df_lobby
  df_chat
  df_calls
  df_friends
  df_league
  df_wallet
  df_tournament
  df_tutorial
  df_menus
  df_menu_pages)

set(DF_ORDER_app
  df_game
  df_online_match)

set(DF_ORDER_servers
  df_server_core
  df_server_game
  df_server_assets
  df_room_service
  df_room_module
  df_server_observer
  df_server_chat
  df_server_signalling
  df_server_tournaments
  df_server_push
  df_server_modules)

# Test libraries: fakes of the outside services and the helpers tests share.
set(DF_ORDER_tests
  df_fakes
  df_fake_smtp
  df_fake_http
  df_fake_tournaments
  df_api_test_support
  df_test_bundles
  df_server_harness
  df_signalling_support
  df_call_fakes
  df_presentation_test_support
  df_menu_test_support)

set(DF_ORDER_bench)
set(DF_ORDER_fuzz)

# Every unit (library, executable, test) records its folder and dependencies, for the
# order check at configure time and the include check of every build.
function(df_record_unit name kind deps)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY DF_UNITS ${name})
  set_property(GLOBAL PROPERTY DF_UNIT_DIR_${name} ${rel})
  set_property(GLOBAL PROPERTY DF_UNIT_KIND_${name} ${kind})
  set_property(GLOBAL PROPERTY DF_UNIT_DEPS_${name} "${deps}")
endfunction()

function(df_layer_of rel out)
  string(REGEX MATCH "^[^/]+" layer "${rel}")
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The errors of the recorded units against the order (empty when there are none):
# a library missing from its layer's list, a dependency on a later layer or a later
# library of its own layer, a unit using a layer forbidden to it, and a library
# folder nested under the folder of a library that depends on it.
function(df_order_errors out)
  get_property(units GLOBAL PROPERTY DF_UNITS)
  set(errors "")
  set(libDirs "")
  foreach(unit IN LISTS units)
    get_property(dir GLOBAL PROPERTY DF_UNIT_DIR_${unit})
    get_property(kind GLOBAL PROPERTY DF_UNIT_KIND_${unit})
    get_property(deps GLOBAL PROPERTY DF_UNIT_DEPS_${unit})
    df_layer_of(${dir} layer)
    list(FIND DF_LAYERS ${layer} layerIndex)
    if(layerIndex LESS 0)
      string(APPEND errors "  ${unit} (${dir}) is in no layer of DF_LAYERS\n")
      continue()
    endif()
    if(kind STREQUAL "library")
      list(APPEND libDirs ${dir})
      set(LIB_AT_${dir} ${unit})
      list(FIND DF_ORDER_${layer} ${unit} unitIndex)
      if(unitIndex LESS 0)
        string(APPEND errors "  ${unit} (${dir}) is not in DF_ORDER_${layer} of cmake/LibraryOrder.cmake\n")
      endif()
    endif()
    foreach(dep IN LISTS deps)
      get_property(depDir GLOBAL PROPERTY DF_UNIT_DIR_${dep})
      if(NOT depDir)
        continue()  # an outside package
      endif()
      df_layer_of(${depDir} depLayer)
      if(depLayer IN_LIST DF_FORBIDDEN_${layer})
        string(APPEND errors "  ${unit} (${layer}) depends on ${dep} of ${depLayer}, which ${layer} may not use\n")
      endif()
      if(NOT kind STREQUAL "library")
        continue()  # executables and tests may use anything else below them
      endif()
      list(FIND DF_LAYERS ${depLayer} depLayerIndex)
      if(depLayerIndex GREATER layerIndex)
        string(APPEND errors "  ${unit} (${layer}) depends on ${dep} of the later layer ${depLayer}\n")
      elseif(depLayer STREQUAL layer)
        list(FIND DF_ORDER_${layer} ${dep} depIndex)
        if(depIndex GREATER_EQUAL unitIndex)
          string(APPEND errors "  ${unit} depends on ${dep}, which comes after it in DF_ORDER_${layer}\n")
        endif()
      endif()
    endforeach()
  endforeach()
  # A library folder below another library's folder must not be used by it.
  foreach(dir IN LISTS libDirs)
    set(parent ${dir})
    while(parent MATCHES "/")
      get_filename_component(parent ${parent} DIRECTORY)
      if(LIB_AT_${parent})
        get_property(parentDeps GLOBAL PROPERTY DF_UNIT_DEPS_${LIB_AT_${parent}})
        if(LIB_AT_${dir} IN_LIST parentDeps)
          string(APPEND errors "  ${dir} (${LIB_AT_${dir}}) is nested under ${parent}, whose ${LIB_AT_${parent}} depends on it\n")
        endif()
      endif()
    endwhile()
  endforeach()
  set(${out} "${errors}" PARENT_SCOPE)
endfunction()

# Refuses a dependency against the order; writes the manifest the include check reads.
function(df_check_library_order)
  df_order_errors(errors)
  if(errors)
    message(FATAL_ERROR "Library dependencies against the order:\n${errors}")
  endif()
  get_property(units GLOBAL PROPERTY DF_UNITS)
  set(manifest "")
  foreach(unit IN LISTS units)
    get_property(dir GLOBAL PROPERTY DF_UNIT_DIR_${unit})
    get_property(kind GLOBAL PROPERTY DF_UNIT_KIND_${unit})
    get_property(deps GLOBAL PROPERTY DF_UNIT_DEPS_${unit})
    set(depUnits "")
    foreach(dep IN LISTS deps)
      get_property(depDir GLOBAL PROPERTY DF_UNIT_DIR_${dep})
      if(depDir)
        list(APPEND depUnits ${dep})
      endif()
    endforeach()
    list(JOIN depUnits "," depText)
    string(APPEND manifest "${unit};${kind};${dir};${depText}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/df_units.txt.new "${manifest}")
  file(COPY_FILE ${CMAKE_BINARY_DIR}/df_units.txt.new ${CMAKE_BINARY_DIR}/df_units.txt ONLY_IF_DIFFERENT)
endfunction()
