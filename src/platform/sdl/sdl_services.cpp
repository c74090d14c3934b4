/*
 * Builds the SDL set of platform services from one HostConfig, each owned by the returned
 * Services. The documents folder comes from the config, else from SDL's per-user folder, else it
 * is the current one.
 */
#include <SDL.h>

#include <string>

#include "platform/log.h"
#include "platform/sdl/mixer_audio_service.h"
#include "platform/sdl/sdl_device_info.h"
#include "platform/sdl/sdl_native_services.h"
#include "platform/sdl/simulated_advert_service.h"
#include "platform/services.h"

namespace pf {

namespace {

std::string documentsFolder(const HostConfig& config) {
  if (!config.documentsDir.empty()) return config.documentsDir;
  char* pref = SDL_GetPrefPath("littlelantern", "littlelantern");
  if (!pref) {
    log(std::string("files: no documents folder (") + SDL_GetError() + "); using the current folder");
    return ".";
  }
  std::string path = pref;
  // SDL allocated the string, so it is copied first and then freed here.
  SDL_free(pref);
  // SDL ends the path with a separator; the size test keeps a bare "/" whole.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

Services makeSdlServices(const HostConfig& config) {
  Services s;
  s.audio = std::make_unique<MixerAudioService>(config.resourceDir);
  s.files = std::make_unique<FileSystem>(config.resourceDir, documentsFolder(config));
  s.device = std::make_unique<SdlDeviceInfo>(config);
  s.native = std::make_unique<SdlNativeServices>();
  s.adverts = std::make_unique<SimulatedAdvertService>(config.advertErrors);
  return s;
}

}  // namespace pf
