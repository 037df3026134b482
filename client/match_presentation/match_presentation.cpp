/*
 * Builds the objects that show and sound a match, in two stages. BuildMatchPresentation makes what
 * needs no simulation state: the goal glows, the crowd and referee sounds, the managers and, given
 * a canvas, the widgets. The ball and disc views wait for MatchPresentation, which listens to view
 * updates and creates them from the first frame that has a stadium, because they need its
 * entities. The world effects hang under effectsRoot, which EffectSprites walks again for each
 * draw.
 */
#include "client/match_presentation/match_presentation.h"

#include "client/match_presentation/debug_phase_view.h"
#include "client/match_presentation/fog_banks.h"
#include "client/match_presentation/goal_animation.h"
#include "client/match_presentation/info_widgets.h"
#include "client/match_presentation/match_audio.h"
#include "client/match_presentation/match_vfx.h"
#include "client/match_presentation/referee_weather.h"
#include "client/services/localized_text.h"
#include "client/services/widget.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/orientation_variant.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/sim/engine_components.h"

namespace {

using engine::GameObject;
using engine::ui::Vec2;

std::string Clip(const char* name) { return std::string("audio/") + name + ".wav"; }

// A UI object placed by anchors (fractions of the parent) and a size in reference pixels.
GameObject* UiObject(engine::Runtime& rt, const char* name, GameObject* parent, Vec2 anchor, Vec2 size) {
  GameObject* o = rt.CreateObject(name, parent);
  auto* r = o->AddComponent<engine::ui::RectTransform>();
  // Both anchors are the same point, so the object keeps the given size instead of stretching with
  // its parent.
  r->SetAnchors(anchor, anchor);
  r->SetSize(size);
  return o;
}

GameObject* FullScreen(engine::Runtime& rt, const char* name, GameObject* parent) {
  GameObject* o = rt.CreateObject(name, parent);
  o->AddComponent<engine::ui::RectTransform>()->Stretch();
  return o;
}

engine::ui::Text* Label(engine::Runtime& rt, const char* name, GameObject* parent, Vec2 anchor, Vec2 size,
                        const std::string& text, float fontSize, engine::ui::Color color) {
  GameObject* o = UiObject(rt, name, parent, anchor, size);
  auto* t = o->AddComponent<engine::ui::Text>();
  t->fontSize = fontSize;
  t->bold = true;
  t->color = color;
  t->SetText(text);
  return t;
}

template <class W>
W* MakeWidget(engine::Runtime& rt, const char* name, GameObject* canvas, Widget_ID id) {
  // The widget's object fills the canvas, so the anchors of its children are fractions of the
  // whole canvas.
  GameObject* o = FullScreen(rt, name, canvas);
  o->AddComponent<engine::CanvasGroup>();
  return AddWidget<W>(*o, id);
}

// Position of the fog in the names of BuildWidgets. Weather() has no case for it and would give it
// the leaves of the default branch, so the loop there handles it apart.
constexpr int kFogLayer = 2;

// The particles of the rain (0), snow (1) and wind (3) layers.
engine::fx::ParticleSettings Weather(int index) {
  engine::fx::ParticleSettings s;
  s.loop = true;
  s.duration = 1;
  // Leaves room for a steady flow, which holds about rate times lifetime: 260 x 0.9 = 234 for
  // rain, 60 x 6 = 360 for snow and 25 x 4 = 100 for wind. Raising a rate or a lifetime may need a
  // higher cap.
  s.maxParticles = 400;
  s.direction = 270;  // UI space is y down: 270 is up, so gravity and speed point down with +y
  s.spread = 0;
  // A wide strip without height: rain and snow start along a line at the top. The wind replaces it
  // with an upright strip.
  s.area = {2100, 0};
  s.circle = false;
  switch (index) {
    case 0:  // rain
      s.sprite = "raindrop";
      // With y down, 90 is straight down, so 100 leans a little to the left. A drop covers 1300 x
      // 0.9 = 1170 to 1700 x 0.9 = 1530 units before it ends.
      s.rate = 260, s.lifetime = 0.9f, s.speedMin = 1300, s.speedMax = 1700, s.direction = 100;
      s.startColor = s.endColor = {0.75f, 0.85f, 1, 0.55f};
      s.startSize = s.endSize = 7, s.aspect = 5, s.rotationMin = s.rotationMax = -10;
      break;
    case 1:  // snow
      s.sprite = "snowflake";
      s.rate = 60, s.lifetime = 6, s.speedMin = 120, s.speedMax = 220, s.direction = 95, s.spread = 30;
      s.startColor = s.endColor = {1, 1, 1, 0.85f};
      s.spinMin = -90, s.spinMax = 90, s.startSize = s.endSize = 22;
      break;
    default:  // wind with leaves
      s.sprite = "leaf";
      s.rate = 25, s.lifetime = 4, s.speedMin = 500, s.speedMax = 800, s.direction = 10, s.spread = 20;
      // A strip without width, from which the leaves blow to the right and slightly down, as 10
      // degrees points there with y down.
      s.area = {0, 1100};
      s.startColor = {0.85f, 0.55f, 0.15f, 1}, s.startColorAlt = {0.55f, 0.7f, 0.2f, 1}, s.randomStartColor = true;
      // The end colour has no opacity, so leaves fade out over their life, whereas rain and snow
      // keep one colour throughout.
      s.endColor = {0.6f, 0.4f, 0.1f, 0};
      s.spinMin = -300, s.spinMax = 300, s.startSize = s.endSize = 30, s.aspect = 0.6f;
      break;
  }
  return s;
}

// Makes each widget with its id and connects its parts by direct reference. A null weatherLayer
// puts the weather on the canvas itself; it is created first so that the widgets come after it. A
// set goalWidget replaces the built-in goal animation.
void BuildWidgets(engine::Runtime& rt, GameObject* canvas, GameObject* weatherLayer, const GoalWidgetBuilder& goalWidget) {
  const engine::ui::Color white{1, 1, 1, 1}, gold{1, 0.85f, 0.1f, 1};

  // Weather layers over the pitch, under every widget; fog is one drifting sheet of banks.
  GameObject* weather = FullScreen(rt, "Weather", weatherLayer ? weatherLayer : canvas);
  for (int i = 0; i < 4; ++i) {
    const char* names[] = {"Rain", "Snow", "Fog", "Wind"};
    if (i == kFogLayer) {
      FullScreen(rt, names[i], weather)->AddComponent<FogBanks>();
      continue;
    }
    // A point without size at the top middle; the particle settings alone decide how far the layer
    // spreads.
    GameObject* layer = UiObject(rt, names[i], weather, {0.5f, 0}, {0, 0});
    auto* p = layer->AddComponent<engine::fx::ParticleSystem>();
    p->settings = Weather(i);
    // Moves the upright strip left from the top middle and down to about half the height, so
    // leaves enter from the side.
    if (i == 3) p->position = {-1100, 540};
    p->playOnAwake = true;
  }
  weather->AddComponent<WeatherHandler>();

  // Goal animation: the celebrating trophy, or the slumped ball under its cloud.
  if (goalWidget) {
    // The builder takes over wholly: the figures, captions and confetti below are not made, and it
    // has to create its own widget on the canvas.
    goalWidget(rt, canvas);
  } else {
    auto* goal = MakeWidget<GoalAnimationWidget>(rt, "GoalAnimation", canvas, Widget_ID::GoalAnimation);
    auto figure = [&](const char* name, std::vector<std::string> animations, bool happy) {
      // Both figures get the same place and size, because a round shows either the happy or the
      // sad one.
      GameObject* o = UiObject(rt, name, &goal->Owner(), {0.5f, 0.45f}, {630, 480});
      auto* g = o->AddComponent<engine::skeleton::SkeletonGraphic>();
      g->figure = "animations/goal_celebration.json";
      auto* player = o->AddComponent<SpineAnimatorPlayer>();
      player->spineAnimationHolder.graphic = g;
      player->spineAnimationHolder.animations = std::move(animations);
      player->spineAnimationHolder.goal = happy;
      // The caption is a child of its figure, so it appears and disappears with it. Its anchor
      // lies just under the figure: 1.05 x 480 = 504, which is 24 below the lower edge.
      Label(rt, "Caption", o, {0.5f, 1.05f}, {900, 140}, Localize(happy ? "Match.Banner.Goal" : "Match.Banner.Unlucky"), 110, happy ? gold : white);
      return player;
    };
    auto* happy = figure("Happy", {"happy_jump", "happy_spin"}, true);
    // Hangs on the happy figure at its top middle, so the sad one has no confetti.
    GameObject* confetti = UiObject(rt, "Confetti", &happy->Owner(), {0.5f, 0}, {0, 0});
    auto* c = confetti->AddComponent<engine::fx::ParticleSystem>();
    c->settings = GoalConfetti();
    // Listed with the holder, because PlayRandom starts the listed effects together with the
    // animation.
    happy->spineAnimationHolder.particles.push_back(c);
    auto* sad = figure("Sad", {"sad_slump"}, false);
    // In this variant the two fields hold whole objects, not animators, so the figure goes in with
    // its caption and effects.
    goal->_happyAnimator = &happy->Owner();
    goal->_sadAnimator = &sad->Owner();
  }

  // The referee in the corner: his animator follows the channel's referee value.
  auto* referee = MakeWidget<RefereeWidget>(rt, "RefereeWidget", canvas, Widget_ID::RefereeWidget);
  GameObject* figureObject = UiObject(rt, "Referee", &referee->Owner(), {0.12f, 0.72f}, {300, 330});
  auto* animator = figureObject->AddComponent<engine::Animator>();
  auto* body = figureObject->AddComponent<engine::skeleton::SkeletonGraphic>();
  body->figure = "animations/referee.json";
  auto* handler = figureObject->AddComponent<AnimationHandler>();
  handler->animator = animator;
  handler->param = "state";

  // The foul banner.
  auto* foul = MakeWidget<FoulWidget>(rt, "Foul", canvas, Widget_ID::Foul);
  GameObject* banner = UiObject(rt, "Banner", &foul->Owner(), {0.5f, 0.3f}, {900, 190});
  banner->AddComponent<engine::ui::Image>()->color = {0.75f, 0.05f, 0.1f, 0.9f};
  Label(rt, "Text", banner, {0.5f, 0.5f}, {900, 190}, Localize("Match.Banner.Foul"), 120, white);

  // The kick-off countdown and the rules.
  auto* countdown = MakeWidget<CountdownWidget>(rt, "MatchStartCountdown", canvas, Widget_ID::MatchStartCountdown);
  // Starts empty; CountdownWidget writes the number once it is toggled on and a verified frame has
  // a match.
  countdown->time = Label(rt, "Time", &countdown->Owner(), {0.5f, 0.4f}, {400, 300}, "", 220, white);
  auto* rules = MakeWidget<RulesWidget>(rt, "RulesWidget", canvas, Widget_ID::RulesWidget);
  GameObject* panel = UiObject(rt, "Panel", &rules->Owner(), {0.5f, 0.5f}, {1100, 700});
  panel->AddComponent<engine::ui::Image>()->color = {0.05f, 0.08f, 0.15f, 0.92f};
  auto* text = Label(rt, "RulesText", panel, {0.5f, 0.42f}, {1000, 520}, "", 40, white);
  // Label makes bold text, but RulesText marks the rule numbers with bold tags; plain text around
  // them lets the numbers stand out.
  text->bold = false;
  text->alignment = engine::ui::TextAlign::TopLeft;
  rules->_rulesText = text;

  // The commentator's panel: who comments the watched match, and the microphone switch.
  auto* commentator = MakeWidget<ComentatorWidget>(rt, "ComentatorWidget", canvas, Widget_ID::ComentatorWidget);
  // Only a watcher has it, and a watcher has no chat: it takes the chat panel's place at the
  // lower left, beside the call panel and clear of the kick-off caption and the match clock.
  GameObject* box = UiObject(rt, "CommentatorPanel", &commentator->Owner(), {0, 0}, {520, 120});
  {
    // A reference to the live geometry, so the changes below move the box itself. With anchor and
    // pivot both at zero, the position is that of the top left corner: the box spans 270 to 790
    // across and 770 to 890 down.
    auto& placed = box->GetComponent<engine::ui::RectTransform>()->geometry;
    placed.pivot = {0, 0};
    placed.anchoredPosition = {270, 770};
    auto* upright = box->AddComponent<engine::ui::OrientationVariant>();
    upright->landscape.rect = placed;
    // A copy, so that the portrait position does not alter the landscape placement already in use.
    engine::ui::RectGeometry portrait = placed;
    portrait.anchoredPosition = {30, 1560};
    upright->portrait.rect = portrait;
    // The box has just been placed for landscape, so a screen that is already upright needs the
    // other placement applied at once.
    if (engine::ui::Canvas::Portrait()) upright->Apply(true);
  }
  box->AddComponent<engine::ui::Image>()->color = {0.05f, 0.08f, 0.15f, 0.85f};
  auto* view = box->AddComponent<CommentatorView>();
  Label(rt, "CommentatorTitle", box, {0.36f, 0.28f}, {320, 44}, Localize("Match.Commentator.Title"), 28, {1, 0.85f, 0.3f, 1});
  view->comentatorNameTxt = Label(rt, "CommentatorName", box, {0.36f, 0.7f}, {320, 50}, "", 34, white);
  GameObject* mic = UiObject(rt, "CommentatorMic", box, {0.84f, 0.5f}, {110, 90});
  mic->AddComponent<engine::ui::Image>()->color = {0.2f, 0.25f, 0.35f, 1};
  view->_micButton = mic->AddComponent<engine::ui::Button>();
  // Both microphone labels lie on the same spot; SetAudioListener shows one and hides the other,
  // so they must stay a pair.
  view->micIsOn = &Label(rt, "MicOn", mic, {0.5f, 0.5f}, {110, 90}, Localize("Match.Commentator.MicOn"), 24, {0.4f, 1, 0.4f, 1})->Owner();
  view->micIsOff = &Label(rt, "MicOff", mic, {0.5f, 0.5f}, {110, 90}, Localize("Match.Commentator.MicOff"), 24, {1, 0.5f, 0.5f, 1})->Owner();
  // The parent is the rules panel, not the commentator's box built just before; the button closes
  // the rules widget.
  GameObject* back = UiObject(rt, "RulesBack", panel, {0.5f, 0.92f}, {240, 80});
  back->AddComponent<engine::ui::Image>()->color = {0.95f, 0.7f, 0.1f, 1};
  rules->_backButton = back->AddComponent<engine::ui::Button>();
  Label(rt, "Label", back, {0.5f, 0.5f}, {240, 80}, Localize("Ui.Back"), 40, {0.1f, 0.1f, 0.1f, 1});
}

}  // namespace

void MatchPresentation::Start() {
  // The stadium may not exist in the first frames, so each view update tries again until
  // entityViews_ is set.
  subs_.OnView([this](const Frame& predicted, const Frame&) {
    if (!entityViews_) MakeEntityViews(predicted);
  });
  // A negative weather means none was chosen, and nothing is triggered.
  if (weather >= 0) AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, weather);
}

void MatchPresentation::MakeEntityViews(const Frame& frame) {
  Frame& f = const_cast<Frame&>(frame);  // the stadium's lookup is not const; it reads only
  const Stadium* stadium = Stadium::GetInstance(f);
  GameObject* root = effectsRoot.Get();
  // Leaves entityViews_ unset, so the next view update makes another attempt.
  if (!stadium || !root) return;
  // Set before anything is created: the feed catches exceptions and goes on updating, so a failure
  // further down would otherwise add another ball and more discs at every frame.
  entityViews_ = true;
  engine::Runtime& rt = GetRuntime();

  GameObject* ball = rt.CreateObject("Ball", root);
  {
    engine::Runtime::BuildScope scope(rt);
    auto* vfx = ball->AddComponent<BallVFX>();
    vfx->entity = stadium->BallEntity;
    vfx->MaxForce = tuning.ballMaxForce;
    vfx->MinSpeedToShowTrail = tuning.minSpeedToShowTrail;
    vfx->ballTrail = ball->AddComponent<engine::fx::TrailRenderer>();
    vfx->ballTrail->startColor = {1, 0.95f, 0.7f, 0.75f};
    // Makes a new impact object under the given parent at each call. The lambda keeps a reference
    // to the runtime, which must therefore outlive the ball's effects.
    vfx->BallOnWallEffect = [&rt](GameObject* parent) {
      GameObject* o = rt.CreateObject("WallImpact", parent);
      auto* p = o->AddComponent<engine::fx::ParticleSystem>();
      p->settings = WallImpactLook();
      return o->AddComponent<Effect>();
    };
    auto* audio = ball->AddComponent<BallAudioController>();
    // The sounds have their own force limit, apart from the one for the visual effects, so the two
    // can be tuned separately.
    audio->maxForce = tuning.audioMaxForce;
    // The order is fixed as soft, medium, hard, because StrengthLevel's 0, 1 or 2 is the index
    // into the list.
    audio->ballHitPostAudioClips = {Clip("ball_post_soft"), Clip("ball_post_medium"), Clip("ball_post_hard")};
    audio->ballBounceClips = {Clip("ball_bounce_1"), Clip("ball_bounce_2")};
  }
  for (int side = 0; side < 2; ++side)
    for (const EntityRef& e : stadium->Players[static_cast<size_t>(side)].DiscEntities) {
      // A side may have unused disc places; they get no view.
      if (e.IsNone()) continue;
      GameObject* disc = rt.CreateObject("Disc", root);
      engine::Runtime::BuildScope scope(rt);
      auto* vfx = disc->AddComponent<DiscVFX>();
      vfx->entity = e;
      vfx->MaxForceOnDisc = tuning.discMaxForce;
      for (int k = 0; k < 2; ++k) {
        GameObject* dust = rt.CreateObject(k == 0 ? "LightDust" : "StrongDust", disc);
        auto* p = dust->AddComponent<engine::fx::ParticleSystem>();
        p->settings = k == 0 ? LightDustLook() : StrongDustLook();
        // Index 0 holds the light dust and 1 the strong, in the order the loop creates them.
        vfx->DiscToDiskDustEffect[k] = p;
      }
      auto* audio = disc->AddComponent<DiscAudioController>();
      // Without its entity the controller could not tell its own collisions from those of the
      // other discs.
      audio->entity = e;
      audio->maxForce = tuning.audioMaxForce;
      audio->discToDiscAudioClips = {Clip("disc_disc_soft"), Clip("disc_disc_medium"), Clip("disc_disc_hard")};
      audio->discToBallAudioClips = {Clip("disc_ball_soft"), Clip("disc_ball_medium"), Clip("disc_ball_hard")};
      audio->discToWallAudioClips = {Clip("disc_wall_soft"), Clip("disc_wall_medium"), Clip("disc_wall_hard")};
    }
  // The goals' highlights at the goal entities (the player's goal is slot 0's).
  auto* effect = root->GetComponent<GoalEffect>();
  for (int side = 0; side < 2 && effect; ++side) {
    const EntityRef goal = stadium->Players[static_cast<size_t>(side)].GoalEntity;
    const auto* t = frame.Get<sim::Transform2D>(goal);
    GoalHighlight* h = side == 0 ? effect->goalPlayerVFX.Get() : effect->goalOpponentVFX.Get();
    // Copied once from the simulation; the highlight does not follow the goal afterwards.
    if (t && h) h->position = {ToFloat(t->Position.X), ToFloat(t->Position.Y)};
  }
}

std::vector<render::WorldSprite> MatchPresentation::EffectSprites() const {
  std::vector<render::WorldSprite> out;
  // Covers what lies under effectsRoot: the goal glows, the ball and the discs with their effects.
  // Without a root the list is empty and nothing is drawn.
  if (const GameObject* root = effectsRoot.Get()) AppendEffectSprites(*root, out, 10);
  return out;
}

void MatchPresentation::DrawEffects(render::Canvas& target, const render::OrthoCamera& camera,
                                    const render::Rect& viewport) const {
  const auto sprites = EffectSprites();
  render::DrawWorld(target, camera, viewport, sprites);
}

// A null uiCanvas gives a presentation with sounds and world effects but no widgets, weather
// layers or debug text. The ball and the discs are not there yet on return; they follow with the
// view updates.
MatchPresentation* BuildMatchPresentation(engine::Runtime& rt, GameObject* parent, GameObject* uiCanvas,
                                          const PresentationTuning& tuning, const GoalWidgetBuilder& goalWidget,
                                          GameObject* weatherLayer) {
  engine::Runtime::BuildScope scope(rt);
  GameObject* root = rt.CreateObject("MatchPresentation", parent);
  auto* presentation = root->AddComponent<MatchPresentation>();
  presentation->tuning = tuning;
  presentation->canvas = uiCanvas;

  GameObject* effects = rt.CreateObject("Effects", root);
  presentation->effectsRoot = effects;
  // Sits on the effects root itself, because MakeEntityViews looks it up there to place the two
  // highlights.
  auto* goalEffect = effects->AddComponent<GoalEffect>();
  for (int side = 0; side < 2; ++side) {
    GameObject* o = rt.CreateObject(side == 0 ? "PlayerGoalGlow" : "OpponentGoalGlow", effects);
    (side == 0 ? goalEffect->goalPlayerVFX : goalEffect->goalOpponentVFX) = o->AddComponent<GoalHighlight>();
  }

  GameObject* sound = rt.CreateObject("Sound", root);
  // Crowd and referee get an object each, since a controller uses the audio source of its own
  // object: on a shared one, a whistle would cut off the crowd's loop.
  auto* crowd = rt.CreateObject("Crowd", sound)->AddComponent<CrowdAudioController>();
  crowd->crowdCheeringAudioClips = {Clip("crowd_cheer_1"), Clip("crowd_cheer_2")};
  crowd->crowdBooingAudioClips = {Clip("crowd_boo_1")};
  crowd->goalReactionAudioClips = {Clip("goal_reaction_1"), Clip("goal_reaction_2")};
  crowd->TimeToStartBooing = tuning.timeToStartBooing;
  auto* referee = rt.CreateObject("Referee", sound)->AddComponent<RefereeAudioController>();
  // Read by position: the first clip sounds at the start of a round and the third at the end of
  // the match, so the order must stay.
  referee->kickOffAudioClips = {Clip("whistle_kickoff"), Clip("whistle_short"), Clip("whistle_final")};
  referee->foulAudioClips = {Clip("foul_whistle_1"), Clip("foul_whistle_2")};

  rt.CreateObject("Animations", root)->AddComponent<InGameAnimationManager>();
  rt.CreateObject("WeatherManager", root)->AddComponent<InGameWeatherManager>();
  if (uiCanvas) BuildWidgets(rt, uiCanvas, weatherLayer, goalWidget);
  // The phase text needs both a canvas to stand on and the debug switch of the tuning.
  if (uiCanvas && tuning.debugViews) {
    auto* text = Label(rt, "DebugPhase", uiCanvas, {0.12f, 0.04f}, {500, 50}, "", 28, {1, 1, 1, 0.8f});
    text->Owner().AddComponent<DebugMatchPhaseView>()->text = text;
  }
  return presentation;
}
