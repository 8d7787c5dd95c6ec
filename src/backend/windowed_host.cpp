#include "backend/windowed_host.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <future>
#include <utility>

#include "backend/renderer.h"
#include "backend/screenshot.h"
#include "backend/sdl_audio_mixer.h"
#include "backend/sdl_input.h"
#include "backend/window.h"
#include "platform/audio/audio_output.h"
#include "platform/core/ambient_motion.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/exchange/picture_share.h"
#include "platform/input/pointer_input.h"
#include "platform/storage/file_io.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "backend/web/web_file_exchange.h"
#include "backend/web/web_page.h"
#include "backend/web/web_site_storage.h"
#include "backend/web/web_vibrator.h"
#include "platform/exchange/safekeeping.h"
#include "platform/haptics/haptics.h"
#endif

namespace sky {
namespace {

constexpr double kPacedFrameSeconds = 1.0 / 60.0;

// While nobody is at the controls the picture changes seldom, and often only in a small part: the
// frames are then kept and drawn in parts.
bool Unattended(const World& world) {
  const AmbientMotion* motion = world.FindSystem<AmbientMotion>();
  return motion && motion->unattended();
}
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

std::string ScreenshotName() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "screenshot-%Y%m%d-%H%M%S.png", &utc);
  return text;
}

// Returns once the GPU has drawn everything asked of it so far: how a measured frame ends. A browser's
// finish() only flushes, so there the wait is the read of one pixel, which cannot return earlier.
void WaitUntilDrawn() {
#ifdef __EMSCRIPTEN__
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#else
  glFinish();
#endif
}

}  // namespace

struct WindowedHost::Impl {
  WindowedHostConfig config;
  std::unique_ptr<Window> window;
  // Baked while opening, until the renderer takes it.
  FontAtlas::Baked font;
  std::unique_ptr<Renderer> renderer;
  // Opened in a start step of its own in the browser (making the page's audio context is a long
  // call), until the first world takes it.
  std::unique_ptr<SdlAudioMixer> mixer;
  bool mixerOpened = false;
  // Opened in steps, the renderer's programs are asked whether they built only by CheckRenderer.
  bool rendererChecked = false;
  SdlInput input;
  FrameStats stats;
  std::filesystem::path screenshotDirectory;
  FrameStats::Clock::time_point frameBegan{};
  FrameStats::Clock::time_point lastSwap{};
  double cpuAtLastSwap = 0.0;
  bool swapped = false;
  int64_t presented = 0;
  // The browser: no frame before this moment (emscripten_get_now) unless an event comes first.
  double resumeAtMs = 0.0;
  bool pageRedraw = false;
};

std::unique_ptr<WindowedHost> WindowedHost::Open(const WindowedHostConfig& config, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->config = config;
  if (HasThreads()) ReachDisplay();
  // The font bakes on its own thread while the window and its GL context open (the browser has no
  // threads: there it bakes when the renderer takes it).
  std::future<FontAtlas::Baked> font =
      std::async(HasThreads() ? std::launch::async : std::launch::deferred, FontAtlas::BakeDefault);
  if (!OpenWindow(*impl, error)) return nullptr;
  impl->font = font.get();
  return Finish(std::move(impl), error);
}

// By value: the browser's steps keep it after this returns.
void WindowedHost::OpenInSteps(const WindowedHostConfig& config,
                               Opened opened) {  // NOLINT(performance-unnecessary-value-param)
  if (HasThreads()) {
    std::string error;
    std::unique_ptr<WindowedHost> host = Open(config, &error);
    opened(std::move(host), error);
    return;
  }
  // Shared by the steps; each one hands it on to the next.
  auto impl = std::make_shared<std::unique_ptr<Impl>>(std::make_unique<Impl>());
  (*impl)->config = config;
  std::string error;
  if (!OpenWindow(**impl, &error)) {
    opened(nullptr, error);
    return;
  }
  Then([impl, opened] {
    // The scene's programs first, all that the meshes may use: the GPU compiles them while the rest
    // of the start goes on (CheckRenderer asks how that went).
    Impl& open = **impl;
    open.renderer = Renderer::StartScene(open.window->shaderHeader(), true);
    Then([impl, opened] {
      (*impl)->font = FontAtlas::BakeDefault();
      Then([impl, opened] {
        std::string error;
        std::unique_ptr<WindowedHost> host = Finish(std::move(*impl), &error);
        if (!host) {
          opened(nullptr, error);
          return;
        }
        auto held = std::make_shared<std::unique_ptr<WindowedHost>>(std::move(host));
        Then([held, opened] {
          Impl& ready = *(*held)->impl_;
          ready.mixer = SdlAudioMixer::Open();
          ready.mixerOpened = true;
          opened(std::move(*held), std::string());
        });
      });
    });
  });
}

bool WindowedHost::OpenWindow(Impl& impl, std::string* error) {
  // Some minutes of frames without growing the list mid-run.
  if (impl.config.measureFrames) impl.stats.Reserve(size_t{1} << 16);
  WindowConfig windowConfig;
  windowConfig.size = impl.config.windowSize;
  windowConfig.vsync = !impl.config.measureFrames;
  impl.window = Window::Open(windowConfig, error);
  return impl.window != nullptr;
}

std::unique_ptr<WindowedHost> WindowedHost::Finish(std::unique_ptr<Impl> impl, std::string* error) {
  std::string renderError;
  const char* header = impl->window->shaderHeader();
  if (impl->renderer) {
    // Started in steps: CheckRenderer finishes it.
    impl->renderer->StartUi(header, std::move(impl->font));
  } else {
    impl->renderer = Renderer::Create(header, std::move(impl->font), &renderError);
    impl->rendererChecked = true;
  }
  if (!impl->renderer) {
    if (error) *error = "the renderer cannot start: " + renderError;
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // The data directory is in memory: each file written goes on to IndexedDB.
  FileIo::SetReplacedListener([](const std::filesystem::path& path) { WebPage::Persist(path); });
#endif
  return std::unique_ptr<WindowedHost>(new WindowedHost(std::move(impl)));
}

bool WindowedHost::CheckRenderer(std::string* error) {
  if (impl_->rendererChecked) return true;
  impl_->rendererChecked = true;
  std::string renderError;
  if (impl_->renderer->Finish(&renderError)) return true;
  if (error) *error = "the renderer cannot start: " + renderError;
  return false;
}

void WindowedHost::ReachDisplay() {
  // Once: the window takes a hold of its own on the video subsystem, and SDL_Quit ends both. Without
  // a display this fails quietly and the window says why.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) SDL_InitSubSystem(SDL_INIT_VIDEO);
}

WindowedHost::WindowedHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WindowedHost::~WindowedHost() {
  impl_.reset();
  SDL_Quit();
}

glm::ivec2 WindowedHost::drawableSize() const {
  return impl_->window->drawableSize();
}

void WindowedHost::Attach(World& world, const std::filesystem::path& screenshotDirectory) {
  impl_->screenshotDirectory = screenshotDirectory;
#ifdef __EMSCRIPTEN__
  WebPage::Attach(world);
  world.System<Haptics>().SetVibrator(std::make_unique<WebVibrator>());
  // The browser may clear the city: it is asked to keep it, the city file is a download and a pick,
  // and a replaced city is one undo (the player cannot reach the copies).
  Safekeeping& keeping = world.System<Safekeeping>();
  keeping.SetSiteStorage(std::make_unique<WebSiteStorage>());
  keeping.SetFileExchange(std::make_unique<WebFileExchange>());
  keeping.SetReplaced(Safekeeping::Replaced::OneUndo);
#endif
  world.SetScreenSize(glm::vec2(drawableSize()));
  // Pictures the game shares are read from the frames drawn here.
  world.System<PictureShare>().SetPainted(true);
  // Without a device the world keeps its recording mixer and the game plays silent. The first world
  // takes the one opened while the host opened, if it was.
  std::unique_ptr<SdlAudioMixer> mixer = impl_->mixerOpened ? std::move(impl_->mixer) : SdlAudioMixer::Open();
  impl_->mixerOpened = false;
  if (mixer) world.System<AudioOutput>().SetMixer(std::move(mixer));
}

bool WindowedHost::HasThreads() {
  // The browser build has none: it needs no special server headers that way.
  return !kBrowser;
}

// By value: the browser keeps it until the step runs.
void WindowedHost::Then(std::function<void()> step) {  // NOLINT(performance-unnecessary-value-param)
#ifdef __EMSCRIPTEN__
  auto* held = new std::function<void()>(std::move(step));
  emscripten_async_call(
      [](void* arg) {
        const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(arg));
        try {
          (*run)();
        } catch (const std::exception& e) {
          Log::Error(std::string("The start failed: ") + e.what());
          StartFailed();
        }
      },
      held, 0);
#else
  step();
#endif
}

void WindowedHost::StartFailed() {
#ifdef __EMSCRIPTEN__
  WebPage::StartFailed();
#endif
}

void WindowedHost::PollEvents(World* world) {
  const glm::vec2 points(impl_->window->pointSize());
  const glm::vec2 pixels(impl_->window->drawableSize());
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl_->input.Handle(event, world, points, pixels);
}

// By value: the browser's loop keeps it after this returns.
void WindowedHost::RunFrames(std::function<bool()> frame) {  // NOLINT(performance-unnecessary-value-param)
#ifdef __EMSCRIPTEN__
  // The page's animation frames call in; main() has returned by the first of them.
  struct Loop {
    std::function<bool()> frame;
    Impl* host;
  };
  auto* loop = new Loop{std::move(frame), impl_.get()};
  emscripten_set_main_loop_arg(
      [](void* arg) {
        Loop& l = *static_cast<Loop*>(arg);
        if (emscripten_get_now() < l.host->resumeAtMs && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
          return;
        l.host->resumeAtMs = 0.0;
        try {
          if (!l.frame()) emscripten_cancel_main_loop();
        } catch (const std::exception& e) {
          // Nothing above the page's animation frame would catch it: the player gets the next frame.
          Log::Error(std::string("A frame failed: ") + e.what());
        }
      },
      loop, 0, false);
  // Measured frames start as soon as the last one is drawn, as they do natively: the page's animation
  // frames would hold them to the display's rate.
  if (impl_->config.measureFrames) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
#else
  while (frame()) {
  }
#endif
}

void WindowedHost::WaitForEvents(int timeoutMs) {
#ifdef __EMSCRIPTEN__
  // The browser cannot sleep: the frames until then are skipped.
  impl_->resumeAtMs = emscripten_get_now() + timeoutMs;
#else
  SDL_WaitEventTimeout(nullptr, timeoutMs);
#endif
}

bool WindowedHost::quitRequested() const {
  return impl_->input.quitRequested();
}

bool WindowedHost::minimized() const {
  const Uint32 flags = SDL_GetWindowFlags(impl_->window->handle());
  return (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool WindowedHost::TakeInput() {
  return impl_->input.TakeActivity();
}

void WindowedHost::BeginFrame(World& world, bool feedPointer) {
  impl_->frameBegan = FrameStats::Clock::now();
#ifdef __EMSCRIPTEN__
  // A canvas that was resized has lost its picture.
  if (WebPage::BeginFrame(world)) impl_->pageRedraw = true;
#endif
  const glm::vec2 size(drawableSize());
  if (size.x > 0.0f && size.y > 0.0f && size != world.screenSize()) world.SetScreenSize(size);
  PointerFeed& pointer = impl_->input.pointer();
  if (feedPointer) {
    pointer.ApplyTo(InputOf(world));
  } else {
    pointer.Clear();
  }
}

bool WindowedHost::Present(const World& world, const std::filesystem::path* capture) {
  Impl& m = *impl_;
  const glm::ivec2 size = drawableSize();
  const bool shot = m.input.TakeScreenshotRequest();
  const bool redraw = m.input.TakeRedrawRequest() || std::exchange(m.pageRedraw, false);
  // A frame that shows what the last one showed is already on screen. Software GL pays several cores
  // for every redraw of a still planning scene, so such a frame is neither drawn nor swapped, unless a
  // picture is asked for, frames are being measured, or the window lost its picture.
  PictureShare* pictures = world.FindSystem<PictureShare>();
  const bool picture = pictures && pictures->pending();
  const bool keep = !capture && !shot && !picture && !redraw && !m.config.measureFrames;
  const bool painted = m.renderer->Draw(world, size, keep, Unattended(world));
  if (m.config.measureFrames) WaitUntilDrawn();
  const auto drawn = FrameStats::Clock::now();
  bool ok = true;
  if (capture) ok = Screenshot::Write(size, *capture);
  if (shot) Screenshot::Write(size, m.screenshotDirectory / ScreenshotName());
  if (picture && painted) {
    if (std::optional<PictureShare::Request> request = pictures->Take())
      pictures->Deliver(std::move(*request), Screenshot::Capture(size).EncodePng());
  }
  if (painted) m.window->Swap();
  const auto swapped = FrameStats::Clock::now();
  // The browser paces by its animation frames (and SDL_Delay would spin there).
  if ((!m.window->vsync() || !painted) && !m.config.measureFrames && !kBrowser) {
    // No vsync, or no swap to wait on: keep to about 60 frames a second instead of spinning.
    const double since =
        m.swapped ? std::chrono::duration<double>(swapped - m.lastSwap).count() : kPacedFrameSeconds;
    if (since < kPacedFrameSeconds) SDL_Delay(static_cast<Uint32>((kPacedFrameSeconds - since) * 1000.0));
  }
  const auto now = FrameStats::Clock::now();
  const double cpuNow = FrameStats::ProcessCpuSeconds();
  const double wallMs = std::chrono::duration<double, std::milli>(drawn - m.frameBegan).count();
  const double realSeconds = m.swapped ? std::chrono::duration<double>(now - m.lastSwap).count() : 0.0;
  // The CPU time covers the whole frame period, every thread: the world's step, the drawing threads,
  // the swap.
  if (m.swapped) m.stats.Record(wallMs, (cpuNow - m.cpuAtLastSwap) * 1000.0, realSeconds);
  m.stats.MarkFirstFrame(swapped);
  m.lastSwap = now;
  m.cpuAtLastSwap = cpuNow;
  m.swapped = true;
  if (painted) ++m.presented;
#ifdef __EMSCRIPTEN__
  if (painted) WebPage::FrameDrawn();
#endif
  return ok;
}

Image WindowedHost::Render(const World& world) {
  const glm::ivec2 size = drawableSize();
  impl_->renderer->Draw(world, size, false, Unattended(world));
  return Screenshot::Capture(size);
}

Image WindowedHost::RenderPaced(const World& world) {
  const glm::ivec2 size = drawableSize();
  impl_->renderer->Draw(world, size, true, Unattended(world));
  Image picture = Screenshot::Capture(size);
  impl_->window->Swap();
  return picture;
}

bool WindowedHost::lastFrameInPart() const {
  return impl_->renderer->lastFrameInPart();
}

FrameStats& WindowedHost::stats() {
  return impl_->stats;
}

int64_t WindowedHost::framesPresented() const {
  return impl_->presented;
}

const DrawCounts& WindowedHost::drawCounts() const {
  return impl_->renderer->scene().counts();
}

void WindowedHost::SetReceiversInParts(bool inParts) {
  impl_->renderer->scene().SetReceiversInParts(inParts);
}

void WindowedHost::SetCornerLighting(bool on) {
  impl_->renderer->scene().SetCornerLighting(on);
}

void WindowedHost::SetPlainUiInsides(bool on) {
  impl_->renderer->ui().SetPlainInsides(on);
}

const UiDrawRuns& WindowedHost::uiRuns() const {
  return impl_->renderer->ui().runs();
}

bool WindowedHost::lastFrameChanged() const {
  return impl_->renderer->lastFrameChanged();
}

}  // namespace sky
