#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/device/SampleDevice.h"

int main(int argc, char** argv) {
  CLI::App app{"tapdeck-make-device: draws the extension's install images and writes the sample device"};
  std::string layer;
  std::string sample;
  app.add_option("--layer", layer, "The device layer that receives the install images")->required();
  app.add_option("--sample", sample, "The sample device root to write")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help is not an error; bad input is status 2, as in every tool of the project.
    return app.exit(error) == 0 ? 0 : 2;
  }

  std::string error;
  if (!device::SampleDevice::writeInstallImages(layer, error) || !device::SampleDevice::writeSampleRoot(sample, error)) {
    std::cerr << "tapdeck-make-device: " << error << "\n";
    return 2;
  }
  return 0;
}
