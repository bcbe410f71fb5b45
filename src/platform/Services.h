#pragma once
// Everything the app asks of the operating system, as one set of interfaces.
// The real set comes from platform/sdl (SdlPlatform); tests use
// platform/testing (TestPlatform), which records calls and lets a test deliver
// events one at a time.

namespace lumeno::platform {

class Scheduler;
class Window;
class GpuSurface;
class SoundSystem;
class Files;
class ImageDecoder;
class Storage;
class HttpClient;
class SystemServices;
class Renderer2D;
class TextRasterizer;

struct Services {
  Scheduler& scheduler;
  Window& window;
  GpuSurface& gpu;
  SoundSystem& sound;
  Files& files;
  ImageDecoder& images;
  Storage& storage;
  HttpClient& http;
  SystemServices& system;
  Renderer2D& renderer2D;
  TextRasterizer& text;
};

}  // namespace lumeno::platform
