// Paints the game's ten pictures and writes them as PNG files into the directory named on the command
// line (default: the current directory), and the pictures of the player's aids into its folder aids/. Given
// two more arguments, it also writes the application icon as PNG files tavolen-<size>.png into ICONS_DIR and
// the window icons' pixels as the C++ source ICON_SOURCE.
//   make_pictures [PICTURES_DIR [ICONS_DIR ICON_SOURCE]]
// The output depends on nothing but this code and the font file, so every run writes the same bytes.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "aid_artwork.h"
#include "artwork.h"
#include "icon.h"
#include "lettering.h"

namespace {

// One picture: its file name, whether it keeps an alpha channel, and its painter.
struct Picture {
  const char* file;
  bool keep_alpha;
  pictures::Canvas (*paint)();
};

pictures::Canvas PaintWhiteDisc() {
  return pictures::PaintBoardDisc(pictures::WhiteLook());
}
pictures::Canvas PaintBlackDisc() {
  return pictures::PaintBoardDisc(pictures::BlackLook());
}
pictures::Canvas PaintSmallWhite() {
  return pictures::PaintSmallDisc(pictures::WhiteLook());
}
pictures::Canvas PaintSmallBlack() {
  return pictures::PaintSmallDisc(pictures::BlackLook());
}

// The full-screen pictures are opaque and saved without alpha; the others lie over them.
constexpr Picture kPictures[] = {
    {"back.png", false, pictures::PaintBoard},
    {"tree.png", false, pictures::PaintSidePanel},
    {"wt_s.png", true, PaintSmallWhite},
    {"bk_s.png", true, PaintSmallBlack},
    {"AI.png", true, pictures::PaintEmblem},
    {"terget.png", true, pictures::PaintLastMoveMarker},
    {"wt.png", true, PaintWhiteDisc},
    {"bk.png", true, PaintBlackDisc},
    {"shadow.png", true, pictures::PaintMoveHint},
    {"title.png", false, pictures::PaintTitle},
};

// The aids' pictures, in the folder aids/ so that start-up, which decodes every picture directly in the
// pictures folder ahead, leaves them alone; all lie over the board and keep their alpha.
constexpr Picture kAidPictures[] = {
    {"help.png", true, pictures::PaintHelpPanel},   {"hint.png", true, pictures::PaintHintMarker},
    {"value.png", true, pictures::PaintValuePlate}, {"best.png", true, pictures::PaintBestPlate},
    {"exact.png", true, pictures::PaintExactDot},
};

// Paints and writes each picture of the list into `directory`; returns the number of pictures that failed.
template <std::size_t N>
int WritePictures(const Picture (&list)[N], const std::string& directory) {
  int failures = 0;
  for (const Picture& picture : list) {
    const std::string path = directory + "/" + picture.file;
    if (picture.paint().SavePng(path, picture.keep_alpha)) {
      std::printf("wrote %s\n", path.c_str());
    } else {
      std::fprintf(stderr, "make_pictures: cannot write %s: %s\n", path.c_str(), SDL_GetError());
      ++failures;
    }
  }
  return failures;
}

// Writes the ten pictures into `directory` and the aids' pictures into its folder aids/; returns the
// number of pictures that failed.
int WriteAll(const std::string& directory) {
  const std::string aids = directory + "/aids";
  std::error_code error;
  std::filesystem::create_directories(aids, error);
  return WritePictures(kPictures, directory) + WritePictures(kAidPictures, aids);
}

// The sizes of the icon files: the desktop's usual icon sizes, and 512 for software centres.
constexpr int kIconFileSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Writes the icon files into `directory` and the window icons' source to `source`; returns the number of
// files that failed.
int WriteIcons(const std::string& directory, const std::string& source) {
  int failures = 0;
  for (const int size : kIconFileSizes) {
    const std::string path = directory + "/tavolen-" + std::to_string(size) + ".png";
    if (pictures::PaintIcon(size).SavePng(path, true)) {
      std::printf("wrote %s\n", path.c_str());
    } else {
      std::fprintf(stderr, "make_pictures: cannot write %s: %s\n", path.c_str(), SDL_GetError());
      ++failures;
    }
  }
  if (pictures::WriteIconSource(source)) {
    std::printf("wrote %s\n", source.c_str());
  } else {
    std::fprintf(stderr, "make_pictures: cannot write %s\n", source.c_str());
    ++failures;
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string directory = argc > 1 ? argv[1] : ".";
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "make_pictures: cannot start SDL_ttf: %s\n", TTF_GetError());
    return 1;
  }
  if (std::FILE* font = std::fopen(pictures::kSerifFontPath, "rb")) {
    std::fclose(font);
  } else {
    std::fprintf(stderr, "make_pictures: font %s is missing (Debian package fonts-urw-base35)\n",
                 pictures::kSerifFontPath);
    TTF_Quit();
    return 1;
  }
  int failures = WriteAll(directory);
  if (argc > 3) {
    failures += WriteIcons(argv[2], argv[3]);
  }
  TTF_Quit();
  return failures == 0 ? 0 : 1;
}
