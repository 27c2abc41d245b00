#include "app/menus.h"

#include <span>

#include "app/address_lines.h"
#include "app/game_state.h"
#include "net/network_match.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/port_mapping.h"

namespace tavolen {
namespace {

struct MenuItem {
  const char* text;
  int cursorY;  // where "→" stands for this item; also the item's code
};

struct Menu {
  const char* prompt;  // nullptr: none
  std::span<const MenuItem> items;
};

constexpr int kMenuItemsX = 272;
constexpr int kCursorX = 240;
constexpr int kItemPitch = 60;
constexpr int kFirstItemY = 300;

constexpr MenuItem kModeItems[] = {{"HUMAN VS COM", 300}, {"HUMAN VS HUMAN", 360}, {"Net Battle", 420}};
constexpr MenuItem kRoleItems[] = {{"Cliant", 301}, {"Server", 361}};
constexpr MenuItem kTurnOrderItems[] = {{"先行", 299}, {"後行", 359}};

constexpr Menu kModeMenu{nullptr, kModeItems};
constexpr Menu kRoleMenu{"Cliant か Serverを選択してください。", kRoleItems};
constexpr Menu kTurnOrderMenu{"先行 か 後行を選択してください。", kTurnOrderItems};

bool titleLoaded = false;

void DrawTitlePicture() { platform::DrawPictureStretched(0, 0, 840, 640, images.title); }

void DrawMenu(const Menu& menu, int cursor) {
  DrawTitlePicture();
  platform::SetFontSize(32);
  platform::DrawText(kCursorX, menu.items[static_cast<unsigned>(cursor)].cursorY, "→", whiteText);
  if (menu.prompt != nullptr) platform::DrawText(240, 240, menu.prompt, whiteText);
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    platform::DrawText(kMenuItemsX, kFirstItemY + kItemPitch * static_cast<int>(i), menu.items[i].text,
                       whiteText);
  }
  platform::SetFontSize(16);
}

// Result: the cursor's item after the arrow keys held now: Down moves to the next item and wins over Up,
// Up to the one before, both wrapping round (in a two-item menu either key moves to the other item).
int MoveCursor(int cursor, int itemCount) {
  if (platform::CheckKey(platform::kKeyDown) != 0) return (cursor + 1) % itemCount;
  if (platform::CheckKey(platform::kKeyUp) != 0) return (cursor + itemCount - 1) % itemCount;
  return cursor;
}

// Runs a menu's passes until Enter. Result: the chosen item's cursor y, or -1 when the window was closed.
int RunMenu(const Menu& menu) {
  const int itemCount = static_cast<int>(menu.items.size());
  int cursor = 0;
  for (;;) {
    DrawMenu(menu, cursor);
    platform::Present();
    if (platform::WaitForKey() != 0) return -1;
    const bool last = platform::CheckKey(platform::kKeyEnter) != 0;
    cursor = MoveCursor(cursor, itemCount);
    if (last) return menu.items[static_cast<unsigned>(cursor)].cursorY;
  }
}

constexpr int kServerItem = 1;
AddressLines serverAddresses;  // formatted once per piece of news: the wait allocates nothing

// Runs at every pass of the Server's wait: when the port-mapping helper has news, the role menu is drawn
// again as it was chosen, the address lines below it, and presented.
void ShowServerAddresses() {
  platform::PortMappingNews news;
  if (platform::TakePortMappingNews(&news) == 0) return;
  FormatAddressLines(news, serverAddresses);
  DrawMenu(kRoleMenu, kServerItem);
  DrawAddressLines(serverAddresses);
  platform::Present();
}

void ModeMenu() {
  switch (RunMenu(kModeMenu)) {
    case 300:
      TurnOrderMenu();
      modes.ComEnabled = 1;
      break;
    case 420:
      RoleMenu();
      break;
    default:  // 360, "HUMAN VS HUMAN", or the window closed: nothing is set
      break;
  }
}

}  // namespace

int TitleMenu() {
  if (!titleLoaded) {
    images.title = platform::LoadPicture("./pictures/title.png");
    titleLoaded = true;
  }
  DrawTitlePicture();
  platform::SetFontSize(32);
  platform::DrawText(240, 240, "ＥＮＴＥＲキーを押してください", whiteText);
  platform::Present();
  if (platform::WaitForKey() != 0) return 0;
  if (platform::CheckKey(platform::kKeyEnter) == 0) return 1;
  platform::ClearScreen();
  ModeMenu();
  return 0;
}

void RoleMenu() {
  switch (RunMenu(kRoleMenu)) {
    case 301:
      modes.NetRole = 2;
      break;
    case 361:
      modes.NetRole = 1;
      platform::StartPortMapping(kGamePort);
      WaitForClient(ShowServerAddresses);
      break;
    default:
      break;
  }
}

void TurnOrderMenu() {
  switch (RunMenu(kTurnOrderMenu)) {
    case 299:
      modes.ComColor = White;
      break;
    case 359:
      modes.ComColor = Black;
      break;
    default:
      break;
  }
}

void ResetMenus() {
  titleLoaded = false;
  serverAddresses = AddressLines{};
}

}  // namespace tavolen
