#include "backend/windowed_host.h"

#include <chrono>
#include <ctime>
#include <future>

#include "backend/renderer.h"
#include "backend/screenshot.h"
#include "backend/sdl_audio_mixer.h"
#include "backend/sdl_input.h"
#include "backend/window.h"
#include "platform/audio/audio_output.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sky {
namespace {

constexpr double kPacedFrameSeconds = 1.0 / 60.0;

std::string ScreenshotName() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::strftime(text, sizeof text, "screenshot-%Y%m%d-%H%M%S.png", &utc);
  return text;
}

}  // namespace

struct WindowedHost::Impl {
  WindowedHostConfig config;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  SdlInput input;
  FrameStats stats;
  std::filesystem::path screenshotDirectory;
  FrameStats::Clock::time_point frameBegan{};
  FrameStats::Clock::time_point lastSwap{};
  double cpuAtLastSwap = 0.0;
  bool swapped = false;
  int64_t presented = 0;
};

std::unique_ptr<WindowedHost> WindowedHost::Open(const WindowedHostConfig& config, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->config = config;
  // Some minutes of frames without growing the list mid-run.
  if (config.measureFrames) impl->stats.Reserve(size_t{1} << 16);
  // The font bakes on its own thread while the window and its GL context open.
  std::future<FontAtlas::Baked> font = std::async(std::launch::async, FontAtlas::BakeDefault);
  WindowConfig windowConfig;
  windowConfig.size = config.windowSize;
  windowConfig.vsync = !config.measureFrames;
  impl->window = Window::Open(windowConfig, error);
  if (!impl->window) return nullptr;
  std::string renderError;
  impl->renderer = Renderer::Create(impl->window->shaderHeader(), font.get(), &renderError);
  if (!impl->renderer) {
    if (error) *error = "the renderer cannot start: " + renderError;
    return nullptr;
  }
  return std::unique_ptr<WindowedHost>(new WindowedHost(std::move(impl)));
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
  world.SetScreenSize(glm::vec2(drawableSize()));
  // Without a device the world keeps its recording mixer and the game plays silent.
  if (auto mixer = SdlAudioMixer::Open()) world.System<AudioOutput>().SetMixer(std::move(mixer));
}

bool WindowedHost::HasThreads() {
  return true;
}

void WindowedHost::PollEvents(World* world) {
  const glm::vec2 points(impl_->window->pointSize());
  const glm::vec2 pixels(impl_->window->drawableSize());
  SDL_Event event;
  while (SDL_PollEvent(&event)) impl_->input.Handle(event, world, points, pixels);
}

void WindowedHost::WaitForEvents(int timeoutMs) {
  SDL_WaitEventTimeout(nullptr, timeoutMs);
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
  const glm::vec2 size(drawableSize());
  if (size.x > 0.0f && size.y > 0.0f && size != world.screenSize()) world.SetScreenSize(size);
  PointerFeed& pointer = impl_->input.pointer();
  if (feedPointer) {
    pointer.ApplyTo(world.input());
  } else {
    pointer.Clear();
  }
}

bool WindowedHost::Present(const World& world, const std::filesystem::path* capture) {
  Impl& m = *impl_;
  const glm::ivec2 size = drawableSize();
  const bool shot = m.input.TakeScreenshotRequest();
  const bool redraw = m.input.TakeRedrawRequest();
  // A frame that shows what the last one showed is already on screen. Software GL pays several cores
  // for every redraw of a still planning scene, so such a frame is neither drawn nor swapped, unless a
  // picture is asked for, frames are being measured, or the window lost its picture.
  const bool keep = !capture && !shot && !redraw && !m.config.measureFrames;
  const bool painted = m.renderer->Draw(world, size, keep);
  if (m.config.measureFrames) glFinish();
  const auto drawn = FrameStats::Clock::now();
  bool ok = true;
  if (capture) ok = Screenshot::Write(size, *capture);
  if (shot) Screenshot::Write(size, m.screenshotDirectory / ScreenshotName());
  if (painted) m.window->Swap();
  const auto swapped = FrameStats::Clock::now();
  if ((!m.window->vsync() || !painted) && !m.config.measureFrames) {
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
  return ok;
}

Image WindowedHost::Render(const World& world) {
  const glm::ivec2 size = drawableSize();
  impl_->renderer->Draw(world, size);
  return Screenshot::Capture(size);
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

bool WindowedHost::lastFrameChanged() const {
  return impl_->renderer->lastFrameChanged();
}

}  // namespace sky
