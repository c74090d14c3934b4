// Cold start to the first drawn frame of the main menu, as a whole process (exec, dynamic linking,
// start-up, the first frame with its pictures), headless with the software renderer at 1136 x 640
// pixels; beside it, in the same run, a bare program that initialises the same SDL subsystems and
// loads the same pictures and sounds, and nothing else. Under a display server (scripts/bench runs it
// in Xvfb) the same for the window: process start to the first presented frame of the menu in a real
// window, against a bare program that opens the same window and renderer, the same audio, loads the
// same pictures and sounds and presents once.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app_run.h"
#include "platform/headless/recording_audio_service.h"
#include "window_run.h"

namespace {

constexpr int kRuns = 15;
constexpr double kStartTarget = 300, kRatioTarget = 1.5;

// What the first menu frame draws and what start-up decodes, as the bare program loads them.
struct Assets {
  int twinFactor = 1;
  std::vector<std::string> pictures, clips, streams;
};

void collectPictures(const pf::ObjectPtr& o, std::vector<std::string>& out) {
  if (auto* image = dynamic_cast<pf::ImageObject*>(o.get()))
    if (!image->path().empty() && std::find(out.begin(), out.end(), image->path()) == out.end())
      out.push_back(image->path());
  if (auto* g = dynamic_cast<pf::Group*>(o.get()))
    for (const pf::ObjectPtr& c : g->children()) collectPictures(c, out);
}

// The first frame in which the menu shows: it is current and its view is past alpha 0 of its fade.
void untilMenuShows(benchapp::App& app) {
  auto shows = [&] {
    auto scene = app.scenes().currentScene();
    return scene && app.scenes().currentSceneName() == shell::SceneMainMenu::kName && scene->view() &&
           scene->view()->effectiveAlpha() > 0;
  };
  while (!shows() && app.host->now() < 10000) app.host->frames(1);
}

Assets probe() {
  benchapp::App app;
  untilMenuShows(app);
  Assets a;
  a.twinFactor = app.host->engine().display().twinFactor();
  collectPictures(app.host->engine().stage(), a.pictures);
  if (auto* audio = dynamic_cast<pf::RecordingAudioService*>(app.host->services().audio.get()))
    for (const pf::AudioLogEntry& e : audio->log()) {
      if (e.op == "load") a.clips.push_back(e.path);
      if (e.op == "loadStream") a.streams.push_back(e.path);
    }
  return a;
}

void writeAssets(const Assets& a, const std::string& file) {
  std::ofstream out(file);
  out << a.twinFactor << "\n";
  for (auto& p : a.pictures) out << "picture " << p << "\n";
  for (auto& p : a.clips) out << "clip " << p << "\n";
  for (auto& p : a.streams) out << "stream " << p << "\n";
}

Assets readAssets(const std::string& file) {
  Assets a;
  std::ifstream in(file);
  in >> a.twinFactor;
  for (std::string kind, path; in >> kind >> path;)
    (kind == "picture" ? a.pictures : kind == "clip" ? a.clips : a.streams).push_back(path);
  return a;
}

void signalDone(int fd) {
  char c = 'x';
  if (::write(fd, &c, 1) != 1) std::_Exit(1);
}

// The app, as the headless program starts it, until its first menu frame is drawn.
int childApp(int fd) {
  benchapp::App app;
  untilMenuShows(app);
  app.host->render();
  signalDone(fd);
  std::_Exit(0);
}

std::string twin(const std::string& path, int factor) {
  auto dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot) + "@" + std::to_string(factor) + "x" + path.substr(dot);
}

// What the bare programs do with the app's files: each sound decoded, each picture (its twin for the
// scale) made a texture, all drawn once and presented.
void loadAndPresent(const Assets& a, const std::string& root, SDL_Renderer* r) {
  for (const std::string& clip : a.clips)
    if (Mix_Chunk* c = Mix_LoadWAV((root + clip).c_str())) Mix_FreeChunk(c);
  for (const std::string& s : a.streams)
    if (Mix_Music* m = Mix_LoadMUS((root + s).c_str())) Mix_FreeMusic(m);
  std::vector<SDL_Texture*> textures;
  for (const std::string& p : a.pictures) {
    SDL_Surface* s = nullptr;
    for (int f : {4, 2})
      if (!s && f <= a.twinFactor) s = IMG_Load((root + twin(p, f)).c_str());
    if (!s) s = IMG_Load((root + p).c_str());
    if (!s) continue;
    textures.push_back(SDL_CreateTextureFromSurface(r, s));
    SDL_FreeSurface(s);
  }
  SDL_RenderClear(r);
  for (SDL_Texture* t : textures) SDL_RenderCopy(r, t, nullptr, nullptr);
  SDL_RenderPresent(r);
}

// The same subsystems (fonts, a decoding mixer on the dummy driver, a software renderer on a surface)
// and the same files, loaded once each.
int childBare(int fd, const std::string& assetsFile) {
  Assets a = readAssets(assetsFile);
  std::string root = shell::defaultResourceDir() + "/";
  TTF_Init();
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  Mix_Init(MIX_INIT_MP3);
  Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 64);
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  loadAndPresent(a, root, r);
  signalDone(fd);
  std::_Exit(0);
}

// The app in a window until the first frame that shows the menu is presented.
int childWindowApp(int fd) {
  benchapp::WindowApp app("iphone5");
  if (!app.ok()) std::_Exit(1);
  pf::WindowHost& host = *app.host;
  host.run([&] {
    auto scene = host.engine().scenes().currentScene();
    bool shows = scene && host.engine().scenes().currentSceneName() == shell::SceneMainMenu::kName && scene->view() &&
                 scene->view()->effectiveAlpha() > 0;
    // The loop asks after each turn: a frame that showed the menu was presented in the turn before.
    if (!shows || host.presents() == 0) return false;
    signalDone(fd);
    std::_Exit(0);
  });
  std::_Exit(1);
}

// The same window and renderer (the accelerated one SDL picks, else the software one, vsync as the
// window host sets it), the same audio device and the same files, then one present.
int childBareWindow(int fd, const std::string& assetsFile) {
  if (const char* v = std::getenv("SDL_VIDEODRIVER"); v && std::string(v) == "dummy") unsetenv("SDL_VIDEODRIVER");
  Assets a = readAssets(assetsFile);
  std::string root = shell::defaultResourceDir() + "/";
  SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  TTF_Init();
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  Mix_Init(MIX_INIT_MP3);
  Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1136, 640,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w) std::_Exit(1);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) std::_Exit(1);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(r, &info);
  SDL_RenderSetVSync(r, (info.flags & SDL_RENDERER_SOFTWARE) ? 0 : 1);
  loadAndPresent(a, root, r);
  signalDone(fd);
  std::_Exit(0);
}

// Milliseconds from the fork to the child's signal.
double timeChild(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::vector<std::string> all{"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(std::to_string(fds[1]));
    std::vector<char*> argv;
    for (auto& s : all) argv.push_back(s.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::_Exit(127);
  }
  ::close(fds[1]);
  char c;
  bool ok = ::read(fds[0], &c, 1) == 1;
  auto t1 = std::chrono::steady_clock::now();
  ::close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return ok ? std::chrono::duration<double, std::milli>(t1 - t0).count() : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child-app") == 0) return childApp(std::atoi(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "--child-bare") == 0) return childBare(std::atoi(argv[3]), argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--child-window") == 0) return childWindowApp(std::atoi(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "--child-bare-window") == 0) return childBareWindow(std::atoi(argv[3]), argv[2]);

  std::string assetsFile = (std::filesystem::temp_directory_path() / ("ll-startup-assets-" + std::to_string(getpid()))).string();
  Assets a = probe();
  writeAssets(a, assetsFile);
  std::vector<double> app, bare, windowApp, windowBare;
  bool window = std::getenv("DISPLAY") != nullptr;
  // Alternated, so that both see the same state of the machine's caches.
  for (int i = 0; i < kRuns + 1; ++i) {
    double x = timeChild({"--child-app"}), y = timeChild({"--child-bare", assetsFile});
    double wx = window ? timeChild({"--child-window"}) : 0, wy = window ? timeChild({"--child-bare-window", assetsFile}) : 0;
    if (i == 0) continue;  // the first fills the page cache
    if (x < 0 || y < 0 || wx < 0 || wy < 0) {
      std::fprintf(stderr, "a child failed\n");
      return 1;
    }
    app.push_back(x);
    bare.push_back(y);
    windowApp.push_back(wx);
    windowBare.push_back(wy);
  }
  std::filesystem::remove(assetsFile);
  double ours = median(app), base = median(bare), ratio = ours / base;
  std::printf("Start-up, whole process, %d runs (median): %zu pictures, %zu clips and %zu streams loaded\n", kRuns,
              a.pictures.size(), a.clips.size(), a.streams.size());
  std::printf("FIGURE start-up to the first menu frame, headless: %.1f ms (min %.1f, max %.1f) (target < %.0f ms: %s)\n",
              ours,
              *std::min_element(app.begin(), app.end()), *std::max_element(app.begin(), app.end()), kStartTarget,
              ours < kStartTarget ? "met" : "NOT MET");
  std::printf("FIGURE start-up headless, ours over bare SDL: %.2f, bare SDL initialisation and the same assets %.1f ms "
              "(target < %.1f: %s)\n",
              ratio, base, kRatioTarget, ratio < kRatioTarget ? "met" : "NOT MET");
  if (!window) {
    std::printf("FIGURE start-up in a window: not measured, no display (scripts/bench runs this under Xvfb) (target "
                "ours over bare < %.1f)\n",
                kRatioTarget);
    return 0;
  }
  double wOurs = median(windowApp), wBase = median(windowBare), wRatio = wOurs / wBase;
  // A display server's window and renderer take what they take: the target is the ratio below.
  std::printf("FIGURE start-up to the first presented menu frame, window: %.1f ms (min %.1f, max %.1f) (no target; the "
              "ratio below has one)\n",
              wOurs, *std::min_element(windowApp.begin(), windowApp.end()),
              *std::max_element(windowApp.begin(), windowApp.end()));
  std::printf("FIGURE start-up in a window, ours over bare SDL: %.2f, bare SDL window, renderer, audio and the same "
              "assets presented once %.1f ms (target < %.1f: %s)\n",
              wRatio, wBase, kRatioTarget, wRatio < kRatioTarget ? "met" : "NOT MET");
  return 0;
}
