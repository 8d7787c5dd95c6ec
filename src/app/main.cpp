/*
 * Passes the arguments after the program's name to the app, together with the windowed run.
 */
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/windowed_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  return sky::App::Main(args, sky::WindowedApp::Run);
}
