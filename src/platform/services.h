#pragma once
#include <memory>

#include "platform/advert_service.h"
#include "platform/audio_service.h"
#include "platform/device_info.h"
#include "platform/file_system.h"
#include "platform/host_config.h"
#include "platform/native_services.h"

namespace pf {

// Everything beside the display that the app talks to. The host pumps update() once a frame.
struct Services {
  std::unique_ptr<AudioService> audio;
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<DeviceInfo> device;
  std::unique_ptr<NativeServices> native;
  std::unique_ptr<AdvertService> adverts;

  void update(double nowMs);
  // Puts a backend that does nothing into every empty slot; hosts do this when given their services.
  void fillMissing();
};

// Null backends in every slot (platform/null_services.h): what pf::services() gives while no host has
// attached its own.
Services& nullServices();

// The window host's: SDL_mixer audio, the documents folder from the config or else SDL's preference
// folder, the system's device facts where the config is silent, SDL's links, simulated adverts.
Services makeSdlServices(const HostConfig& config);

// The headless host's and the tests': recording backends (RecordingAudioService, RecordingNativeServices,
// RecordingAdvertService; reach them with dynamic_cast), device facts from the config (defaults: model
// "Desktop", platform "Linux", 320 x 480 pixels, language "en", day 1), and the documents folder from the
// config or else a new temporary folder that goes with the services.
Services makeRecordingServices(const HostConfig& config);

}  // namespace pf
