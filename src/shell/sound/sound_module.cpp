#include "shell/sound/sound_module.h"

#include "platform/audio_service.h"
#include "shell/sound/theme_channel.h"

namespace shell {
inline namespace sound {

SoundModule::SoundModule()
    : mainTheme(ctx_),
      common(ctx_),
      shapes(ctx_),
      numbers(ctx_),
      colors(ctx_),
      letters(ctx_),
      tracing(ctx_),
      sports(ctx_, "sports"),
      vehicle(ctx_, mainTheme, "vehicle"),
      animal(ctx_, mainTheme, "animal"),
      music(ctx_, mainTheme, "music"),
      shapes2(ctx_, "shapes") {
  bind(&ctx_.audio());
}

PictureSounds* SoundModule::groupForCategory(std::string_view category) {
  if (category == "sports") return &sports;
  if (category == "vehicle") return &vehicle;
  if (category == "animal") return &animal;
  if (category == "music") return &music;
  if (category == "shapes") return &shapes2;
  return nullptr;
}

void SoundModule::bind(pf::AudioService* audio) {
  boundTo_ = audio;
  bound_ = true;
  if (audio) audio->reserveChannels(kThemeChannel);
}

void SoundModule::forget() {
  // The clips belong to a service that is gone or no longer ours: they are dropped, not freed.
  ctx_.forget();
  mainTheme.forget();
  common.forget();
  for (ShapesSounds::Set* s : {&shapes.circle, &shapes.triangle, &shapes.square, &shapes.mix}) s->loaded = false;
  PictureSounds* pictures[] = {&sports, &vehicle, &animal, &music, &shapes2};
  for (PictureSounds* g : pictures) g->forget();
  PromptedPictureSounds* prompted[] = {&sports, &vehicle, &animal, &music};
  for (PromptedPictureSounds* g : prompted) g->forgetPrompts();
  bound_ = false;
}

namespace {
SoundModule*& instance() {
  static SoundModule* module = nullptr;
  return module;
}
}  // namespace

SoundModule& loadSoundModule() {
  SoundModule*& module = instance();
  if (!module) {
    // Never destroyed: at the end of the process the audio service may go before its clips would.
    module = new SoundModule();
    return *module;
  }
  pf::AudioService* audio = &module->ctx_.audio();
  if (!module->bound_ || module->boundTo_ != audio) {
    module->forget();
    module->bind(audio);
  }
  return *module;
}

void unloadSoundModule() {
  if (SoundModule* module = instance()) module->forget();
}

}  // namespace sound
}  // namespace shell
