#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/headless/headless_host.h"
#include "platform/sdl/mixer_audio_service.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/sound/sound_module.h"

namespace {

// A generated clip through the real mixer on SDL's dummy driver, which plays in real time on its own
// thread: the loop waits for the mixer, the bound only keeps a broken one from hanging the run.
TEST(MixerSound, AGeneratedPictureLinePlaysToItsEndAndRunsOnDone) {
  const char* res = std::getenv("LL_RESOURCES");
  if (!res) GTEST_SKIP() << "LL_RESOURCES names no resource tree";
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  shell::app().reset();
  shell::app().isLector = true;
  {
    pf::ScreenSetup setup;
    setup.resources = res;
    pf::HeadlessHost host(setup);
    pf::Services services;
    auto mixer = std::make_unique<pf::MixerAudioService>(res);
    ASSERT_TRUE(mixer->isOpen());
    services.audio = std::move(mixer);
    host.attachServices(std::move(services));

    shell::SoundModule sound;
    sound.animal.load("bear");
    sound.tracing.load("horizontal");
    EXPECT_GT(sound.tracing.getLen("horizontal", 1).value_or(0), 500) << "the mixer decodes the spoken line";
    int done = 0;
    sound.animal.play("bear", [&] { ++done; });
    int channel = sound.animal.loaded().at("bear");
    EXPECT_GE(channel, 2) << "a game line never takes the theme's channel";
    for (int i = 0; i < 10000 && done == 0; ++i) {
      SDL_Delay(1);
      host.advance(1);
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sound.animal.loaded().at("bear"), 0);
    EXPECT_FALSE(host.services().audio->isActive(channel));
    sound.animal.dispose();
  }
  shell::app().reset();
}

}  // namespace
