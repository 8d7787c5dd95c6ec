/*
 * Reads one preferred locale from the page in a browser build, or from SDL elsewhere, where a
 * missing list or language gives an empty string.
 */
#include "backend/system_locale.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
// web/library.js.
extern "C" void skylift_page_language(char* out, int size);
#endif

namespace sky {

std::string SystemLocale::Preferred() {
#ifdef __EMSCRIPTEN__
  char name[64] = {};
  skylift_page_language(name, static_cast<int>(sizeof name));
  return name;
#else
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return {};
  std::string name;
  if (locales[0].language) {
    name = locales[0].language;
    if (locales[0].country) name += std::string("-") + locales[0].country;
  }
  // The strings go with the list, so they are copied first.
  SDL_free(locales);
  return name;
#endif
}

}  // namespace sky
