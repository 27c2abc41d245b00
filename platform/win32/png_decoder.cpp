// PNG files decoded by the Windows Imaging Component into 0xAARRGGBB words. Only PNG files are taken,
// like libpng on Linux: a file of another format WIC could read counts as undecodable.
#include <windows.h>
// wincodec.h builds on windows.h.
#include <wincodec.h>

#include <string>

#include "platform/core/os.h"
#include "platform/win32/wide_text.h"

namespace tavolen::platform::os {
namespace {

// A COM interface pointer released when it goes.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;

  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }
  Interface** Out() { return &pointer_; }
  void** OutVoid() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// COM for the calling thread, for as long as the object lives (the decoder may run on any thread).
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

// Result: true when the frame's pixels carry transparency: an alpha channel, or a palette with
// transparent entries (a PNG with a tRNS chunk), as libpng would say.
bool HasAlphaChannel(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame) {
  WICPixelFormatGUID format{};
  if (FAILED(frame->GetPixelFormat(&format))) return false;
  ComPointer<IWICPalette> palette;
  BOOL alpha = FALSE;
  if (SUCCEEDED(factory->CreatePalette(palette.Out())) && SUCCEEDED(frame->CopyPalette(palette.Get())) &&
      SUCCEEDED(palette->HasAlpha(&alpha)) && alpha) {
    return true;
  }
  ComPointer<IWICComponentInfo> info;
  ComPointer<IWICPixelFormatInfo2> formatInfo;
  if (FAILED(factory->CreateComponentInfo(format, info.Out())) ||
      FAILED(info->QueryInterface(IID_IWICPixelFormatInfo2, formatInfo.OutVoid())) ||
      FAILED(formatInfo->SupportsTransparency(&alpha))) {
    return false;
  }
  return alpha != FALSE;
}

// Decodes the PNG file at path. Result: true on success.
bool Decode(const std::wstring& path, core::PixelMemory* pixels, int* width, int* height, bool* hasAlpha) {
  ComPointer<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              factory.OutVoid())))
    return false;
  ComPointer<IWICBitmapDecoder> decoder;
  GUID container{};
  if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
      FAILED(decoder->GetContainerFormat(&container)) || container != GUID_ContainerFormatPng)
    return false;
  ComPointer<IWICBitmapFrameDecode> frame;
  UINT frameWidth = 0;
  UINT frameHeight = 0;
  if (FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(frame->GetSize(&frameWidth, &frameHeight)) ||
      frameWidth == 0 || frameHeight == 0)
    return false;
  ComPointer<IWICFormatConverter> converter;
  if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom)))
    return false;
  *hasAlpha = HasAlphaChannel(factory.Get(), frame.Get());
  *width = static_cast<int>(frameWidth);
  *height = static_cast<int>(frameHeight);
  const std::size_t count = std::size_t{frameWidth} * frameHeight;
  *pixels = core::PixelMemory(count);
  // BGRA bytes are 0xAARRGGBB words on a little-endian machine, not premultiplied.
  return pixels->Data() != nullptr &&
         SUCCEEDED(converter->CopyPixels(nullptr, frameWidth * 4, static_cast<UINT>(count * 4),
                                         reinterpret_cast<BYTE*>(pixels->Data())));
}

}  // namespace

PngResult DecodePng(const char* path, core::PixelMemory* pixels, int* width, int* height, bool* hasAlpha) {
  const std::wstring widePath = win32::WideText(path);
  const DWORD attributes = GetFileAttributesW(widePath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // A file that is there but cannot be looked at counts as undecodable, not as missing.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PngResult::Missing
                                                                          : PngResult::Undecodable;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PngResult::Undecodable;
  const ComApartment apartment;
  return Decode(widePath, pixels, width, height, hasAlpha) ? PngResult::Decoded : PngResult::Undecodable;
}

}  // namespace tavolen::platform::os
