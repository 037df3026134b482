# The order of the libraries, written once. A library may depend on (and include)
# only libraries of an earlier layer, or of its own layer listed before it here.
# Every library of a layer in DF_ORDERED_LAYERS must appear in that layer's list; a
# new library goes after the libraries it uses and before those that use it.

set(DF_ORDERED_LAYERS client)

# The vocabulary the client's subsystems share (game states, player settings, the
# page and widget bases) is in df_services, below them all.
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
  df_wallet
  df_tournament
  df_tutorial
  df_menus
  df_menu_pages)

# Every unit (library, executable, test) records its folder and dependencies, for the
# order check at configure time and the include check in ctest.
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

# Refuses a dependency against the order; writes the manifest the include check reads.
function(df_check_library_order)
  get_property(units GLOBAL PROPERTY DF_UNITS)
  set(manifest "")
  set(errors "")
  foreach(unit IN LISTS units)
    get_property(dir GLOBAL PROPERTY DF_UNIT_DIR_${unit})
    get_property(kind GLOBAL PROPERTY DF_UNIT_KIND_${unit})
    get_property(deps GLOBAL PROPERTY DF_UNIT_DEPS_${unit})
    df_layer_of(${dir} layer)
    list(FIND df_layers ${layer} layerIndex)
    if(kind STREQUAL "library" AND layer IN_LIST DF_ORDERED_LAYERS)
      list(FIND DF_ORDER_${layer} ${unit} unitIndex)
      if(unitIndex LESS 0)
        string(APPEND errors "  ${unit} (${dir}) is not in DF_ORDER_${layer} of cmake/LibraryOrder.cmake\n")
      endif()
    endif()
    set(depUnits "")
    foreach(dep IN LISTS deps)
      get_property(depDir GLOBAL PROPERTY DF_UNIT_DIR_${dep})
      if(NOT depDir)
        continue()  # an outside package
      endif()
      list(APPEND depUnits ${dep})
      if(NOT kind STREQUAL "library")
        continue()  # executables and tests may use anything below them
      endif()
      df_layer_of(${depDir} depLayer)
      list(FIND df_layers ${depLayer} depLayerIndex)
      if(depLayerIndex GREATER layerIndex)
        string(APPEND errors "  ${unit} (${layer}) depends on ${dep} of the later layer ${depLayer}\n")
      elseif(depLayer STREQUAL layer AND layer IN_LIST DF_ORDERED_LAYERS)
        list(FIND DF_ORDER_${layer} ${dep} depIndex)
        if(depIndex GREATER_EQUAL unitIndex)
          string(APPEND errors "  ${unit} depends on ${dep}, which comes after it in DF_ORDER_${layer}\n")
        endif()
      endif()
    endforeach()
    list(JOIN depUnits "," depText)
    string(APPEND manifest "${unit};${kind};${dir};${depText}\n")
  endforeach()
  if(errors)
    message(FATAL_ERROR "Library dependencies against the order:\n${errors}")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/df_units.txt "${manifest}")
endfunction()
