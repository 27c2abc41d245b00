// The back screen's pixels on the X side. They are shared with the X server (MIT-SHM) when the server
// allows it, so a present copies nothing through the connection; otherwise they are sent with the present.
#include "platform/x11/screen_image.h"

#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/core/back_screen.h"
#include "platform/core/os.h"
#include "platform/log.h"
#include "platform/x11/display.h"
#include "platform/x11/memory.h"
#include "platform/x11/window.h"
#include "platform/x11/window_scale.h"

namespace tavolen::platform::x11 {
namespace {

using core::Image;
using core::kScreenHeight;
using core::kScreenWidth;
using core::Pixel;
using core::PixelMemory;

GC context = nullptr;
XImage* xImage = nullptr;  // the window's pixels: the game's screen times the window's scale
XShmSegmentInfo segment{};
bool shared = false;
PixelMemory ownPixels;   // when the server cannot share memory
PixelMemory gamePixels;  // the back screen when the window is scaled; else the image's pixels are it
Image screen;

int ImageWidth() {
  return kScreenWidth * WindowScale();
}

int ImageHeight() {
  return kScreenHeight * WindowScale();
}

// Result: true when the server shares a fresh segment with us (marked for removal at once, so it goes
// away with the last of us and the server, however either ends).
bool AttachSharedSegment() {
  Display* display = XDisplay();
  xImage = XShmCreateImage(display, DisplayVisual(), unsigned{kDisplayDepth}, ZPixmap, nullptr, &segment,
                           static_cast<unsigned>(ImageWidth()), static_cast<unsigned>(ImageHeight()));
  if (xImage == nullptr) return false;
  segment.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(xImage->bytes_per_line) * ImageHeight(), IPC_CREAT | 0600);
  if (segment.shmid < 0) return false;
  void* address = shmat(segment.shmid, nullptr, 0);
  shmctl(segment.shmid, IPC_RMID, nullptr);
  if (address == reinterpret_cast<void*>(-1)) return false;
  segment.shmaddr = xImage->data = static_cast<char*>(address);
  segment.readOnly = True;
  const unsigned long errorsBefore = XErrorsSoFar();
  XShmAttach(display, &segment);
  XSync(display, False);
  shared = XErrorsSoFar() == errorsBefore;
  return shared;
}

void DropSharedSegment() {
  if (shared) XShmDetach(XDisplay(), &segment);
  if (segment.shmaddr != nullptr) shmdt(segment.shmaddr);
  if (xImage != nullptr) {
    xImage->data = nullptr;
    XDestroyImage(xImage);
  }
  xImage = nullptr;
  segment = XShmSegmentInfo{};
  shared = false;
}

// Result: an image over pixels of our own, sent through the connection at each present.
bool MakePlainImage() {
  ownPixels = PixelMemory(static_cast<std::size_t>(ImageWidth()) * static_cast<std::size_t>(ImageHeight()));
  if (ownPixels.Data() == nullptr) return false;
  xImage = XCreateImage(XDisplay(), DisplayVisual(), unsigned{kDisplayDepth}, ZPixmap, 0,
                        reinterpret_cast<char*>(ownPixels.Data()), static_cast<unsigned>(ImageWidth()),
                        static_cast<unsigned>(ImageHeight()), 32, 0);
  return xImage != nullptr;
}

// Result: the window's pixels as an image.
Image WindowImage() {
  return Image{reinterpret_cast<Pixel*>(xImage->data), ImageWidth(), ImageHeight(),
               xImage->bytes_per_line / 4, core::DrawForm::Copy};
}

// Result: true when the image's pixels are 0x00RRGGBB words in this machine's byte order.
bool HoldsBackScreenPixels(const XImage* image) {
  const int hostOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
  return image->bits_per_pixel == 32 && image->byte_order == hostOrder && image->bytes_per_line % 4 == 0;
}

// Result: true when the image of the back screen is made, shared with the server when it can be (the
// reason is logged otherwise).
bool MakeImage() {
  if (XShmQueryExtension(XDisplay()) == False || !AttachSharedSegment()) {
    DropSharedSegment();
    if (!MakePlainImage()) {
      LogLine("back screen: out of memory");
      return false;
    }
    LogLine("back screen: the display shares no memory; frames go through the connection");
  }
  if (!HoldsBackScreenPixels(xImage)) {
    LogLine("back screen: the display wants %d-bit pixels", xImage->bits_per_pixel);
    return false;
  }
  return true;
}

}  // namespace

bool StartScreenImage(Window window) {
  StopScreenImage();
  if (!MakeImage()) return false;
  if (shared) PopulateMemory(xImage->data, static_cast<std::size_t>(xImage->bytes_per_line) * ImageHeight());
  if (WindowScale() == 1) {
    screen = WindowImage();
  } else {
    gamePixels = PixelMemory(std::size_t{kScreenWidth} * kScreenHeight);
    if (gamePixels.Data() == nullptr) {
      LogLine("back screen: out of memory");
      return false;
    }
    screen = Image{gamePixels.Data(), kScreenWidth, kScreenHeight, kScreenWidth, core::DrawForm::Copy};
  }
  XGCValues values{};
  values.graphics_exposures = False;
  context = XCreateGC(XDisplay(), window, GCGraphicsExposures, &values);
  return true;
}

void StopScreenImage() {
  if (context != nullptr) XFreeGC(XDisplay(), context);
  context = nullptr;
  if (shared || segment.shmaddr != nullptr) {
    DropSharedSegment();
  } else if (xImage != nullptr) {
    xImage->data = nullptr;  // the pixels are ownPixels'
    XDestroyImage(xImage);
    xImage = nullptr;
  }
  ownPixels = PixelMemory{};
  gamePixels = PixelMemory{};
  screen = Image{};
}

bool PushScreenImage() {
  if (xImage == nullptr || !WaitUntilMapped()) return false;
  Display* display = XDisplay();
  const auto width = static_cast<unsigned>(ImageWidth());
  const auto height = static_cast<unsigned>(ImageHeight());
  if (shared) {
    XShmPutImage(display, GameWindow(), context, xImage, 0, 0, 0, 0, width, height, False);
  } else {
    XPutImage(display, GameWindow(), context, xImage, 0, 0, 0, 0, width, height);
  }
  // The next frame is drawn into the same pixels, so the server must have read them first.
  XSync(display, False);
  return true;
}

}  // namespace tavolen::platform::x11

namespace tavolen::platform::os {

core::Image BackScreenPixels() {
  return x11::screen;
}

bool ShowBackScreen() {
  using namespace x11;
  if (xImage == nullptr) return false;
  if (WindowScale() > 1) core::ScaleUpWhole(screen, WindowImage(), WindowScale());
  return PushScreenImage();
}

}  // namespace tavolen::platform::os
