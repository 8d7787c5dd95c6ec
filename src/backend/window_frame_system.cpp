/*
 * Wraps each world step in the host's input and drawing; until Bind sets the host, frames pass
 * undrawn. At a frame's end drawing comes first, then a due report, then polling, so the figures
 * include the frame just presented. The report is printed once at most.
 */
#include "backend/window_frame_system.h"

#include <cstdio>

#include "backend/windowed_host.h"
#include "platform/core/world.h"

namespace sky {

void WindowFrameSystem::Bind(WindowedHost& host, const std::filesystem::path& screenshotDirectory) {
  host_ = &host;
  host.Attach(world(), screenshotDirectory);
}

void WindowFrameSystem::CaptureAt(std::filesystem::path path, double seconds) {
  capturePath_ = std::move(path);
  captureAt_ = seconds;
  captureDone_ = false;
  captureFailed_ = false;
}

void WindowFrameSystem::OnFrameBegin() {
  if (host_) host_->BeginFrame(world(), feedPointer_);
}

void WindowFrameSystem::OnFrameEnd() {
  if (!host_) return;
  if (host_->quitRequested()) {
    // The window is closing: nothing more to show.
    if (reportAt_ && !reportDone_ && world().time().time >= *reportAt_) ReportNow();
    return;
  }
  // A quiet frame is not counted either, and a due capture or report waits for a later frame.
  if (quiet_) return;
  // The count covers earlier frames only: even with captureAt_ at 0, the third one presented here
  // is the first captured.
  const bool capture =
      capturePath_ && !captureDone_ && framesDrawn_ >= 2 && world().time().time >= captureAt_;
  const bool ok = host_->Present(world(), capture ? &*capturePath_ : nullptr);
  ++framesDrawn_;
  if (capture) {
    captureDone_ = true;
    captureFailed_ = !ok;
  }
  if (reportAt_ && !reportDone_ && world().time().time >= *reportAt_) ReportNow();
  if (pollEachFrame_) host_->PollEvents(nullptr);
}

void WindowFrameSystem::DrawNow() {
  if (host_ && !host_->quitRequested()) host_->Present(world());
}

void WindowFrameSystem::CaptureNow(const std::filesystem::path& path) {
  if (!host_) return;
  // This also cancels a capture still waiting from CaptureAt, as both share the flag.
  captureDone_ = true;
  captureFailed_ = !host_->Present(world(), &path);
}

void WindowFrameSystem::ReportNow() {
  if (!host_ || reportDone_) return;
  reportDone_ = true;
  FrameStats& stats = host_->stats();
  const std::string line = stats.Line(FrameStats::PeakResidentMegabytes());
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace sky
