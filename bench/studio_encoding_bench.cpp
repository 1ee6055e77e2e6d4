// The studio's picture of a changed screen: the fan-out frame at the device's pixels (640x1136) as PNG
// (the encoding the studio sends) and as lossless WebP at its fastest setting, for the choice between them.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <webp/encode.h>

#include "host/ExtensionProbe.h"
#include "render/Renderer.h"
#include "render/scene_assets.h"
#include "support/DeviceFixture.h"
#include "tools/sim/support/PngEncoding.h"

namespace {

// The fan-out frame, drawn once.
cairo_surface_t* fanOutFrame(render::Renderer& renderer, DeviceFixture& device) {
  scene::installTapdeckImages(device);
  scene::writeContacts(device, 20, 4);
  host::Host& host = device.startHost("iphone5");
  host.present();
  host.advance(1);
  auto slider = probe::slider(host);
  auto contact = slider ? probe::button(slider.get(), 2) : nullptr;
  if (!contact) return nullptr;
  host.tap(probe::windowCenter(*contact));
  host.advance(1);
  if (!renderer.render(host.window(), host.now())) return nullptr;
  // The surface is borrowed: callers never destroy it and keep the renderer alive while they read
  // it.
  return renderer.surface();
}

void BM_StudioScreenPng(benchmark::State& state) {
  DeviceFixture device;
  render::Renderer renderer;
  // Drawn before the timed loop, so the time covers encoding alone.
  cairo_surface_t* frame = fanOutFrame(renderer, device);
  if (!frame) return state.SkipWithError("no fan-out frame");
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto png = sim::encodePng(frame);
    // A failed encoding counts as 0 bytes; the counter shows the last iteration's size.
    bytes = png ? png->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_StudioScreenWebpLossless(benchmark::State& state) {
  DeviceFixture device;
  render::Renderer renderer;
  cairo_surface_t* frame = fanOutFrame(renderer, device);
  if (!frame) return state.SkipWithError("no fan-out frame");
  // Cairo wants pending drawing flushed before its pixels are read directly; once is enough, as
  // nothing draws afterwards.
  cairo_surface_flush(frame);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  config.method = 0;
  // With lossless set, quality means compression effort, not fidelity, so 0 costs size but no
  // detail.
  config.quality = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    WebPPicture picture;
    WebPPictureInit(&picture);
    // Must be set before the import, which would otherwise convert to subsampled YUV and lose
    // colour detail.
    picture.use_argb = 1;
    picture.width = cairo_image_surface_get_width(frame);
    picture.height = cairo_image_surface_get_height(frame);
    // Cairo's 32-bit pixels lie in memory as B, G, R, A on a little-endian machine. The stride is
    // passed since rows may be padded. The import allocates and copies, and is timed with the
    // encoding.
    WebPPictureImportBGRA(&picture, cairo_image_surface_get_data(frame), cairo_image_surface_get_stride(frame));
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    // The encoder hands its output to WebPMemoryWrite piece by piece, which finds the growing
    // buffer through this pointer.
    picture.custom_ptr = &writer;
    WebPEncode(&config, &picture);
    // Read before the clear below, which frees the buffer and resets its size.
    bytes = writer.size;
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&picture);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_StudioScreenPng)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StudioScreenWebpLossless)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
