// miralune-peak: one memory scenario per process, so that the kernel's peak resident size (VmHWM) is the
// scenario's own. The game's scenarios draw every frame through the display-list renderer into an SDL
// window, set up as the desktop app sets up its own; "bare" is a plain SDL2 program that holds a list of
// pictures as textures in the same kind of window and draws them once.
//
//   miralune-peak start                       the hub drawn, nothing opened
//   miralune-peak icons <service> <openings>  the other-games list opened and closed, served from <service>
//   miralune-peak tour <tours> <listFile>     every play scene played to its end by its bot, <tours> times;
//                                             the busiest scene's pictures are written to <listFile>
//   miralune-peak bare [<listFile>]           a bare program holding the listed pictures
//
// Each prints "key value" lines; sizes are in kB. The tour and the bare program also print "part <kB>
// <name>" lines: the resident size by kind of mapping ([anon], [heap], [stack], each library by its
// file name, the program, other files) where the peak was last raised (the tour: after that frame;
// the bare program: after that picture's texture was made, or after its frame).
//
// The allocator is set the same way in every mode, so that the game and the bare program compare
// alike: PEAK_MALLOC=game (the default) makes the game program's setting (pf::memory::returnLargeBlocks),
// PEAK_MALLOC=default leaves glibc's.
//
// The game service's host is the setting ip (MIRALUNE_IP), its port PEAK_GAME_PORT when set.
//
// A list that does not arrive whole within the time allowed ends the run with an error (status 3).
//
// To find where a peak comes from: PEAK_TRACE=1 prints a "trace" line for each frame of a tour that
// raised the peak by more than 30 kB (stage, frame, peak, resident, pictures held), and PEAK_SMAPS=<frame>
// prints the resident kB of each mapping ("smaps" lines) after that frame of a tour, or at the bare
// program's end.
#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/global1.hpp"
#include "game/playScene.hpp"
#include "game/popup/popupAd.hpp"
#include "game/registry.hpp"
#include "game/sceneNames.hpp"
#include "platform/audio.hpp"
#include "platform/display.hpp"
#include "platform/files.hpp"
#include "bench/stage_game.hpp"
#include "platform/headless.hpp"
#include "platform/imagesize.hpp"
#include "platform/memory.hpp"
#include "platform/network.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/renderer.hpp"
#include "platform/sdl/text.hpp"
#include "platform/system.hpp"
#include "bench/result_stand_ins.hpp"
#include "testkit/built_stages.hpp"

namespace {

constexpr int kWidth = 360, kHeight = 640;

long statusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  const std::string k = std::string(key) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(k, 0) == 0) return std::stol(line.substr(k.size()));
  return 0;
}

void dumpSmaps() {
  std::ifstream s("/proc/self/smaps");
  std::map<std::string, long> rss;
  std::string name = "[anon]";
  for (std::string l; std::getline(s, l);) {
    if (!l.empty() && std::isxdigit(static_cast<unsigned char>(l[0])) && l.find('-') < 17 && l.find(' ') < 34) {
      const auto slash = l.find('/'), br = l.find('[');
      name = slash != std::string::npos ? l.substr(slash) : br != std::string::npos ? l.substr(br) : "[anon]";
    } else if (l.rfind("Rss:", 0) == 0) {
      rss[name] += std::stol(l.substr(4));
    }
  }
  for (const auto& [n, kb] : rss)
    if (kb >= 64) std::printf("smaps %6ld %s\n", kb, n.c_str());
}

// Resident kB by kind of mapping: [anon], [heap], [stack] and the kernel's other named areas, a
// library by its file name, the program as [program], any other file as [file].
std::map<std::string, long> residentParts() {
  std::ifstream s("/proc/self/smaps");
  std::map<std::string, long> parts;
  static const std::string self = [] {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
  }();
  std::string name = "[anon]";
  for (std::string l; std::getline(s, l);) {
    if (!l.empty() && std::isxdigit(static_cast<unsigned char>(l[0])) && l.find('-') < 17 && l.find(' ') < 34) {
      const auto slash = l.find('/'), br = l.find('[');
      if (slash != std::string::npos) {
        std::string path = l.substr(slash);
        if (const auto del = path.find(" (deleted)"); del != std::string::npos) path.resize(del);
        const std::string file = path.substr(path.rfind('/') + 1);
        name = path == self ? "[program]" : file.find(".so") != std::string::npos ? file : "[file]";
      } else {
        name = br != std::string::npos ? l.substr(br) : "[anon]";
      }
    } else if (l.rfind("Rss:", 0) == 0) {
      parts[name] += std::stol(l.substr(4));
    }
  }
  return parts;
}

void printParts(const std::map<std::string, long>& parts) {
  for (const auto& [name, kb] : parts)
    if (kb > 0) std::printf("part %ld %s\n", kb, name.c_str());
}

void print(const std::string& key, double value) { std::printf("%s %.0f\n", key.c_str(), value); }

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

// The window and renderer as the desktop app makes them.
bool open(Window& w) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return false;
  w.window = SDL_CreateWindow("peak", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w.window) return false;
  w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (w.renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w.renderer, &info) == 0) std::printf("renderer %s\n", info.name);
  }
  return w.renderer != nullptr;
}

int bare(const char* listFile) {
  Window w;
  if (!open(w)) return 2;
  long partsPeak = 0;
  std::map<std::string, long> partsAtPeak;
  auto sampleParts = [&] {
    if (const long hwm = statusKb("VmHWM"); hwm > partsPeak) partsAtPeak = residentParts(), partsPeak = hwm;
  };
  std::vector<SDL_Texture*> textures;
  if (listFile) {
    std::ifstream in(listFile);
    for (std::string file; std::getline(in, file);) {
      if (file.empty()) continue;
      auto path = pf::files::pathFor(pf::files::Base::Resource, file);
      SDL_Surface* s = path ? IMG_Load(path->c_str()) : nullptr;
      if (!s) continue;
      if (SDL_Texture* t = SDL_CreateTextureFromSurface(w.renderer, s)) textures.push_back(t);
      sampleParts();  // a picture's peak: its decoded copy beside its texture
      SDL_FreeSurface(s);
    }
  }
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  for (auto* t : textures) SDL_RenderCopy(w.renderer, t, nullptr, nullptr);
  SDL_RenderPresent(w.renderer);
  sampleParts();
  print("pictures", static_cast<double>(textures.size()));
  if (std::getenv("PEAK_SMAPS")) dumpSmaps();
  printParts(partsAtPeak);
  print("peak_kb", statusKb("VmHWM"));
  for (auto* t : textures) SDL_DestroyTexture(t);
  return 0;
}

// The game's run as the desktop app starts it, stepped frame by frame and drawn every frame.
class Game {
 public:
  bool start() {
    // The game service's port, for a closed one rather than whatever listens on the default.
    if (const char* port = std::getenv("PEAK_GAME_PORT"); port && *port) game::setPortOverride(std::string(port));
    if (!open(w_)) return false;
    print("rss_window_kb", statusKb("VmRSS"));
    pf::audio::init(pf::audio::Backend::Mixer);
    print("rss_audio_kb", statusKb("VmRSS"));
    pf::Runtime::Options ro;
    ro.pixelWidth = kWidth;
    ro.pixelHeight = kHeight;
    ro.keepTestLogs = false;
    rt_ = pf::Runtime::create(ro);
    pf::sdl::installTextMeasurer();
    pf::system::enableDesktop(w_.window);
    drawer_ = std::make_unique<pf::sdl::Renderer>(w_.renderer);
    rt_->addHook(pf::Hook::Render, [this] {
      drawer_->draw(pf::display::stage(), pf::sdl::fitContent(kWidth, kHeight, rt_->contentWidth(), rt_->contentHeight()));
      SDL_RenderPresent(w_.renderer);
    });
    benchsupport::everyStageOpen("peak-device", "Peak");
    return true;
  }
  ~Game() {
    rt_.reset();
    drawer_.reset();
    pf::audio::shutdown();
  }
  void home() {
    pf::scene::gotoScene("Home.Home");
    pf::headless::step(10);
  }
  pf::sdl::Renderer& drawer() { return *drawer_; }
  void afterEachFrame(std::function<void()> fn) { rt_->addHook(pf::Hook::Render, std::move(fn)); }

 private:
  Window w_;
  std::unique_ptr<pf::Runtime> rt_;
  std::unique_ptr<pf::sdl::Renderer> drawer_;
};

int startOnly() {
  Game g;
  if (!g.start()) return 2;
  print("rss_runtime_kb", statusKb("VmRSS"));
  g.home();
  print("rss_kb", statusKb("VmRSS"));
  print("peak_kb", statusKb("VmHWM"));
  return 0;
}

// Opens the list, lets the answer and every download come in, draws, closes. A list that has not
// arrived whole (its answer and a row for each of its items) within kListTime is an error.
int icons(const std::string& service, int openings) {
  constexpr auto kListTime = std::chrono::seconds(300);
  Game g;
  if (!g.start()) return 2;
  game::G.zethBank = service;
  g.home();
  print("rss_at_hub_kb", statusKb("VmRSS"));
  for (int i = 1; i <= openings; ++i) {
    auto panel = game::popup::popupAd::make();
    pf::display::stage().insert(panel);
    const auto opened = std::chrono::steady_clock::now();
    auto rows = [&] { return panel->scroll->content()->numChildren(); };
    auto whole = [&] { return !panel->opening->res.empty() && rows() >= panel->opening->res.size(); };
    // Until the list is whole, or nothing is left on the way (a failed download leaves its row out).
    while (!whole() && (pf::network::pending() > 0 || panel->opening->res.empty()) &&
           std::chrono::steady_clock::now() < opened + kListTime)
      pf::headless::step(1);
    if (!whole()) {
      const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
      std::fprintf(stderr, "miralune-peak: opening %d of the list had %zu rows of %zu items after %.0f s, %d requests on the way\n",
                   i, rows(), panel->opening->res.size(), waited, pf::network::pending());
      std::printf("rows %zu\n", rows());
      return 3;
    }
    const auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opened).count();
    pf::headless::step(3);
    if (i == 1) print("rows", static_cast<double>(rows()));
    print("open_" + std::to_string(i) + "_ms", took);
    print("rss_open_" + std::to_string(i) + "_kb", statusKb("VmRSS"));
    panel->close();
    pf::headless::step(3);
    print("rss_closed_" + std::to_string(i) + "_kb", statusKb("VmRSS"));
  }
  print("cached_pictures_after", static_cast<double>(g.drawer().cachedPictureFiles().size()));
  print("peak_kb", statusKb("VmHWM"));
  return 0;
}

// Decoded bytes of resource pictures, from their headers (read once each).
double pictureBytes(const std::set<std::string>& files) {
  static std::map<std::string, double> known;
  double bytes = 0;
  for (const auto& f : files) {
    auto [it, fresh] = known.try_emplace(f, 0.0);
    if (fresh)
      if (auto s = pf::display::headerSize(f)) it->second = 4.0 * s->x * s->y;
    bytes += it->second;
  }
  return bytes;
}

// The way a player goes: from the hub to the stage's card, from the card to its play scene, the game
// played to its end by the stage's bot, then home. The busiest moment is the frame on which the
// renderer held the most decoded picture bytes; its pictures are written to listFile.
int tour(int tours, const std::string& listFile) {
  Game g;
  if (!g.start()) return 2;
  g.home();
  bool ended = false;
  bench::endAtResultPopups(ended);
  std::set<std::string> busiest;
  double busiestBytes = 0;
  int busiestStage = 0;
  int stage = 0;
  const bool trace = std::getenv("PEAK_TRACE") != nullptr;
  const char* smapsAt = std::getenv("PEAK_SMAPS");
  long tracedPeak = 0;
  long partsPeak = 0;
  std::map<std::string, long> partsAtPeak;
  auto sample = [&] {
    std::set<std::string> held;
    for (const auto& f : g.drawer().cachedPictureFiles())
      if (f.find(':') == std::string::npos) held.insert(f);
    if (const double b = pictureBytes(held); b > busiestBytes) busiest = held, busiestBytes = b, busiestStage = stage;
    const long long frame = pf::headless::frame();
    if (const long hwm = statusKb("VmHWM"); hwm > partsPeak) partsAtPeak = residentParts(), partsPeak = hwm;
    if (trace)
      if (const long hwm = statusKb("VmHWM"); hwm > tracedPeak + 30) {
        std::printf("trace stage %d frame %lld peak %ld resident %ld pictures %zu (%.0f kB)\n", stage, frame, hwm,
                    statusKb("VmRSS"), held.size(), pictureBytes(held) / 1024);
        tracedPeak = hwm;
      }
    if (smapsAt && frame == std::atoll(smapsAt)) dumpSmaps();
  };
  g.afterEachFrame(sample);
  for (int t = 1; t <= tours; ++t) {
    for (const auto& s : playtest::builtStages()) {
      stage = s.stage;
      pf::random::seed(static_cast<uint64_t>(s.stage));
      ended = false;
      pf::scene::gotoScene(game::scenes::stageIntro(s.stage), pf::scene::Change::fade(200));
      pf::headless::step(30);
      pf::scene::gotoScene(game::scenes::stageHome(s.stage), pf::scene::Change::fade(200));
      // The bot plays once the fade is over: touches during a scene change go nowhere.
      const int64_t created = pf::headless::frame();
      pf::headless::runUntil([] { return !pf::scene::isChanging(); }, 60);
      s.play(created, [&] { return ended; });
      if (!ended) {
        std::fprintf(stderr, "miralune-peak: stage %d's game did not reach its result in tour %d\n", s.stage, t);
        return 3;
      }
      pf::headless::step(10);
      pf::scene::gotoScene("Home.Home", pf::scene::Change::fade(200));
      pf::headless::step(20);
    }
    print("rss_after_tour_" + std::to_string(t) + "_kb", statusKb("VmRSS"));
    print("peak_after_tour_" + std::to_string(t) + "_kb", statusKb("VmHWM"));
  }
  std::ofstream out(listFile);
  for (const auto& f : busiest) out << f << "\n";
  print("busiest_stage", busiestStage);
  print("busiest_pictures", static_cast<double>(busiest.size()));
  print("busiest_picture_kb", busiestBytes / 1024);
  printParts(partsAtPeak);
  print("peak_kb", statusKb("VmHWM"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  pf::files::setResourceDir(MIRALUNE_DEFAULT_ASSETS);
  const std::string mode = argc > 1 ? argv[1] : "";
  // The same allocator setting for every mode, the game program's unless asked otherwise.
  const char* allocator = std::getenv("PEAK_MALLOC");
  const std::string malloc = allocator && *allocator ? allocator : "game";
  if (malloc == "game") {
    pf::memory::returnLargeBlocks();
  } else if (malloc != "default") {
    std::fprintf(stderr, "miralune-peak: PEAK_MALLOC is game or default, not \"%s\"\n", malloc.c_str());
    return 1;
  }
  std::printf("malloc %s\n", malloc.c_str());
  if (mode == "bare") return bare(argc > 2 ? argv[2] : nullptr);
  if (mode == "start") return startOnly();
  if (mode == "icons" && argc > 3) return icons(argv[2], std::atoi(argv[3]));
  if (mode == "tour" && argc > 3) return tour(std::atoi(argv[2]), argv[3]);
  std::fprintf(stderr, "usage: miralune-peak start | icons <service> <openings> | tour <tours> <list> | bare [<list>]\n");
  return 1;
}
