// One full frame of the switcher on the default device: 20 avatars (initials and photos, round mask)
// with the option fan-out of a contact open.
#include <benchmark/benchmark.h>

#include "host/ExtensionProbe.h"
#include "render/Renderer.h"
#include "render/scene_assets.h"
#include "support/DeviceFixture.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
  DeviceFixture device;
  scene::installTapdeckImages(device);
  scene::writeContacts(device, 20, 4);
  host::Host& host = device.startHost("iphone5");
  host.present();
  host.advance(1);
  auto slider = probe::slider(host);
  auto contact = slider ? probe::button(slider.get(), 2) : nullptr;
  if (!contact) {
    state.SkipWithError("the switcher shows no contact row");
    return;
  }
  host.tap(probe::windowCenter(*contact));
  host.advance(1);
  if (probe::contactOptionButtons(slider.get()).empty()) {
    state.SkipWithError("the fan-out did not open");
    return;
  }

  render::Renderer renderer;
  for (auto _ : state) {
    bool drawn = renderer.render(host.window(), host.now());
    benchmark::DoNotOptimize(drawn);
  }
  state.SetLabel(std::to_string(renderer.pixelWidth()) + "x" + std::to_string(renderer.pixelHeight()));
}

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
