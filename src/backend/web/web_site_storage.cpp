#include "backend/web/web_site_storage.h"

#include <emscripten.h>

// web/library.js.
extern "C" {
void skylift_storage_query();
void skylift_storage_persist();
int skylift_storage_installed();
}

namespace {

// What the page said last; the page's answers come in through skylift_storage_answer.
struct Answers {
  bool asked = false;
  int waiting = 0;  // questions asked and not answered yet
  std::optional<bool> persisted;
};
Answers answers;

}  // namespace

namespace sky {

WebSiteStorage::WebSiteStorage() {
  if (answers.asked) return;
  answers.asked = true;
  ++answers.waiting;
  skylift_storage_query();
}

void WebSiteStorage::RequestPersistence() {
  ++answers.waiting;
  skylift_storage_persist();
}

std::optional<bool> WebSiteStorage::persisted() const {
  if (answers.waiting > 0) return std::nullopt;
  return answers.persisted;
}

bool WebSiteStorage::installed() const {
  return skylift_storage_installed() != 0;
}

}  // namespace sky

// Called by the page between frames: 1 when the storage is kept for good, 0 when not.
extern "C" EMSCRIPTEN_KEEPALIVE void skylift_storage_answer(int persisted) {
  if (answers.waiting > 0) --answers.waiting;
  answers.persisted = persisted != 0;
}
