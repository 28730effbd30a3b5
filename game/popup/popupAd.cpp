#include "game/popup/popupAd.hpp"

#include <algorithm>

#include "game/layout.hpp"
#include "game/popup/popupAdGui.hpp"
#include "game/popup/popupCommon.hpp"
#include "game/requests.hpp"
#include "platform/files.hpp"
#include "platform/imagesize.hpp"
#include "platform/log.hpp"
#include "platform/runtime.hpp"
#include "platform/system.hpp"

namespace game::popup::popupAd {
namespace {

// Held as a service of the current runtime, so successive openings get 1, 2, 3 and their file
// names do not clash.
struct Openings {
  int count = 0;
};

std::string textOr(const pf::json::Json& item, const char* key) { return pf::json::getString(item, key).value_or(""); }

void removeFile(const std::string& name) {
  if (auto path = pf::files::pathFor(pf::files::Base::Temporary, name)) pf::files::remove(*path);
}

void onIcon(const std::shared_ptr<Opening>& op, const std::weak_ptr<Panel>& weak, int index,
            const pf::network::Response& r) {
  // A failed icon costs its own row only; the other downloads carry on independently.
  if (r.isError) {
    pf::log("Network error - download failed" + std::to_string(index));
    return;
  }
  auto panel = weak.lock();
  // onRemoved has already gone through the file list by now, so a download finishing after the
  // close has to delete its own file here.
  if (op->closed || !panel || panel->isRemoved()) {
    removeFile(iconFile(op->number, index));
    return;
  }
  panel->addRow(index, iconFile(op->number, index));
}

void onAnswer(const std::shared_ptr<Opening>& op, const std::weak_ptr<Panel>& weak, const pf::network::Response& r) {
  if (r.isError) {
    pf::log("network error");
    return;
  }
  auto decoded = pf::json::parse(r.response);
  if (!decoded) return;
  op->res = readItems(*decoded);
  // The first row starts from a height of 0, so it stands 15 units below the top.
  if (auto panel = weak.lock()) panel->contentHeight = 0;
  for (size_t i = 0; i < op->res.size(); ++i) {
    // Counts empty slots too: with slot 2 empty, the item at i = 2 still has index 3, and index -
    // 1 leads back to it in addRow and linkOf.
    const int index = static_cast<int>(i) + 1;
    const auto& item = op->res[i];
    if (!item) continue;
    const std::string name = iconFile(op->number, index);
    // Noted before the download starts, so that onRemoved knows the name whenever the panel
    // closes.
    op->files.push_back(name);
    // The address is tested first, so an icon text that is no web address never reaches download
    // and is logged like a download that did not start.
    const bool started = pf::network::isWebUrl(item->Icon) &&
                         pf::network::download(item->Icon, name, [op, weak, index](const pf::network::Response& d) {
                           onIcon(op, weak, index, d);
                         });
    if (!started) pf::log("Network error - download failed" + std::to_string(index));
  }
}

}  // namespace

std::string iconFile(int opening, int index) {
  return "ad" + std::to_string(opening) + "-" + std::to_string(index) + ".png";
}

std::vector<std::optional<MoreGameItem>> readItems(const pf::json::Json& answer) {
  std::vector<std::optional<MoreGameItem>> items;
  if (!answer.is_array()) return items;
  for (const auto& j : answer) {
    // A rejected item leaves an empty slot instead of vanishing, which keeps the later items at
    // their own positions.
    if (!j.is_object() || !pf::json::getString(j, "Icon")) {
      items.emplace_back();
      continue;
    }
    items.push_back(MoreGameItem{textOr(j, "Name"), textOr(j, "Description"), textOr(j, "Icon"),
                                 textOr(j, "UrlDownloadIos"), textOr(j, "UrlDownloadAndroid")});
  }
  return items;
}

std::optional<std::string> Panel::linkOf(int index) const {
  // The range is tested before the subtraction and the lookup, so index 0 gives no link rather
  // than wrapping round.
  if (!opening || index < 1 || index > static_cast<int>(opening->res.size())) return std::nullopt;
  const auto& item = opening->res[static_cast<size_t>(index - 1)];
  if (!item) return std::nullopt;
  if (platform == "iPhone OS") return item->UrlDownloadIos;
  if (platform == "Android" || platform == "Win") return item->UrlDownloadAndroid;
  return std::nullopt;
}

void Panel::addRow(int index, const std::string& iconName) {
  const auto& item = *opening->res[static_cast<size_t>(index - 1)];
  auto row = pf::display::newGroup(scroll->content());
  row->name = "adRow" + std::to_string(index);
  std::weak_ptr<Panel> weak = std::static_pointer_cast<Panel>(shared_from_this());
  auto listener = [weak, index](const pf::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->iconListener(index, e) : true;
  };

  // The size comes from the file's headers: a picture too big for the row is never decoded.
  std::string why;
  if (const auto size = pf::display::admittedSize(iconName, pf::files::Base::Temporary, &why)) {
    auto icon = pf::display::newImage(row.get(), iconName, size->x, size->y);
    icon->base = pf::files::Base::Temporary;
    icon->anchorX = icon->anchorY = 0;
    icon->xScale = icon->yScale = 0.5f;
    icon->name = "adIcon";
    icon->onTouch = listener;
  } else {
    pf::log("other games: icon " + std::to_string(index) + " (" + iconName + "): " + why + "; its row goes without it");
    removeFile(iconName);
  }

  auto title = pf::display::newText(row.get(), item.Name, 165, 10, font, 14, 180);
  title->setFillColor(0, 0, 1);
  title->name = "adName";
  title->onTouch = listener;
  auto description = pf::display::newText(row.get(), item.Description, 165, 30, descriptionFont, 11, 180);
  description->setFillColor(0, 0, 0);
  description->name = "adDescription";

  row->x = 20;
  row->y = contentHeight + 15;
  float height = 0;
  if (auto b = row->contentBounds()) height = b->height() / std::max(0.0001f, row->contentTransform().d);
  contentHeight += height + 15;
  scroll->setScrollHeight(std::max(40.f, contentHeight));
}

bool Panel::iconListener(int index, const pf::TouchEvent& e) {
  auto target = e.target;
  if (!target) return true;
  // The touch is claimed at its start, and later phases count only while this target still holds
  // it.
  if (e.phase == pf::TouchPhase::Began) {
    pf::display::setFocus(target, e.id);
    pf::log("begin");
  } else if (pf::display::focusOf(e.id) == target) {
    // Focus is given up before the scroll view is offered the touch. After a move the row no
    // longer holds it, so the end of a drag opens no page.
    pf::display::setFocus(nullptr, e.id);
    if (e.phase == pf::TouchPhase::Moved) {
      pf::log("move");
      scroll->takeFocus(e);
    } else if (auto link = linkOf(index)) {
      pf::system::openURL(*link);
    }
  }
  return true;
}

void Panel::close() {
  // Makes a repeated close harmless.
  if (!isRemoved()) removeSelf();
}

void Panel::onRemoved() {
  // The base call releases the owner and its timers and tweens; closed is then set so that onIcon
  // drops whatever arrives later.
  PopupGroup::onRemoved();
  if (!opening) return;
  opening->closed = true;
  for (const auto& f : opening->files) removeFile(f);
}

std::shared_ptr<Panel> make() {
  const auto gui = popupAdGui::make();
  auto p = std::make_shared<Panel>();
  p->name = "popupAd";
  p->platform = pf::system::platformName();
  p->owner = pf::Runtime::current().newOwner("popup.popupAd");
  p->opening = std::make_shared<Opening>();
  p->opening->number = ++pf::Runtime::current().service<Openings>().count;
  std::weak_ptr<Panel> weak = p;

  // Inserted first, so it lies beneath the rest of the panel.
  popup::modalBackdrop(p.get());
  layout::image(*p, gui.bg, "bg");
  pf::ScrollViewOptions so;
  so.left = 13;
  so.top = G.Y - 185;
  so.width = 290;
  so.height = 390;
  so.horizontalScrollDisabled = true;
  so.hideScrollBar = true;
  so.hideBackground = true;
  so.maskFile = gui.mask;
  so.scrollWidth = 200;
  so.scrollHeight = 40;
  so.listener = [](const pf::ScrollEvent& e) {
    // The direction is that of the movement, so reaching a limit while going down is logged as the
    // top.
    if (e.limitReached) {
      const std::string& d = e.direction;
      pf::log(d == "down" ? "Reached Top Limit" : d == "up" ? "Reached Bottom Limit" : d == "right" ? "Reached Left Limit"
                                                                                                     : "Reached Right Limit");
    } else if (e.phase == "began") {
      pf::log("Begansc");
    } else if (e.phase == "ended") {
      pf::log("Endedsc");
    }
    return true;
  };
  p->scroll = pf::display::newScrollView(p.get(), so);
  p->scroll->name = "adScroll";
  layout::button(*p, gui.btnExit, p->owner, {nullptr, [weak](const pf::TouchEvent&) {
                                               if (auto s = weak.lock()) s->close();
                                             }},
                 "btnExit");

  auto op = p->opening;
  // Sent once the scroll view exists, since the rows are put into it.
  requests::send(requests::makerAddress("GetMoreGame", requests::getMoreGameText()),
                 [op, weak](const pf::network::Response& r) { onAnswer(op, weak, r); });
  return p;
}

}  // namespace game::popup::popupAd
