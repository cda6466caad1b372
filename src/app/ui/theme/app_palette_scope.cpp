/*
 * Finds which theme surrounds a QML item. An attached object walks from its item up the parents to
 * the first scope, meaning one with a theme id or the cosmic flag set, and answers from it or
 * falls back to the active theme. The walk also subscribes to the scope it found, so a change
 * there comes out as appPaletteChanged and bindings read again. The static functions give C++
 * callers the same walk and create the attached object where the item has none.
 */
#include "ui/theme/app_palette_scope.h"

#include <array>
#include <cstddef>

#include <QQmlEngine>
#include <QQmlInfo>
#include <QQuickItem>

#include "ui/theme/app_theme.h"
#include "ui/theme/cosmic_shell_look.h"

namespace tarvio::ui {
namespace {

// Items step to their visual parent, other objects to their QObject parent. A popup is not an
// item, so from there the walk goes on through the object that owns it.
QObject* parentOf(QObject* object) {
  if (auto* item = qobject_cast<QQuickItem*>(object)) {
    // A popup's pictures hang under the window's overlay; the popup belongs where it was
    // declared (its own parent object).
    QObject* owner = item->parent();
    if (owner != nullptr && owner->inherits("QQuickPopup")) return owner;
    return item->parentItem();
  }
  return object->parent();
}

}  // namespace

AppPaletteScope::AppPaletteScope(QObject* attachee) : QObject(attachee), m_attachee(attachee) {
  if (auto* item = qobject_cast<QQuickItem*>(attachee)) {
    // The walk starts at this item, so a new parent may lead to a different scope.
    connect(item, &QQuickItem::parentChanged, this, &AppPaletteScope::relink);
  }
  // Setting a theme or switching the cosmic flag can change whether this object is itself a scope,
  // so the lookup is repeated before its readers are told.
  connect(this, &AppPaletteScope::themeChanged, this, &AppPaletteScope::relink);
}

AppPaletteScope* AppPaletteScope::qmlAttachedProperties(QObject* object) {
  // The constructor makes the item the QObject parent, so the scope is deleted together with it.
  return new AppPaletteScope(object);
}

QString AppPaletteScope::themeId() const {
  return m_hasTheme ? QString::fromLatin1(data::toStored(m_themeId)) : QString();
}

void AppPaletteScope::setThemeId(const QString& storedId) {
  const QByteArray text = storedId.toUtf8();
  // The view points into `text`, which is why the bytes are held in a local during the conversion.
  const auto id = data::fromStored<data::AppThemeId>(std::string_view(text.data(), text.size()));
  // Without the m_hasTheme test, a first call with the default darkPremium would return here and
  // the item would never become a scope.
  if (m_hasTheme && id == m_themeId) return;
  m_hasTheme = true;
  m_themeId = id;
  emit themeChanged();
}

QColor AppPaletteScope::scaffoldColor() const {
  // The cosmic flag wins over an explicit colour, and an invalid colour means none was set. An
  // explicit colour with alpha 0 also makes cosmicLook() true, even without the flag.
  if (m_cosmic) return Qt::transparent;
  if (m_scaffoldColor.isValid()) return m_scaffoldColor;
  return ThemePalette::of(m_themeId).backgroundDark;
}

void AppPaletteScope::setCosmic(bool cosmic) {
  if (cosmic == m_cosmic) return;
  m_cosmic = cosmic;
  emit themeChanged();
}

data::AppThemeId AppPaletteScope::paletteId() const {
  return m_hasTheme ? m_themeId : AppTheme::activeId();
}

void AppPaletteScope::setScaffoldColor(const QColor& colour) {
  if (colour == m_scaffoldColor) return;
  m_scaffoldColor = colour;
  emit themeChanged();
}

const AppPaletteScope* AppPaletteScope::nearestScope() const {
  // Starts at the attachee itself, so an item that sets a theme also reads its own.
  for (QObject* object = m_attachee; object != nullptr; object = parentOf(object)) {
    // Passing false keeps the walk from creating a scope object on each ancestor it visits.
    const auto* scope =
        qobject_cast<AppPaletteScope*>(qmlAttachedPropertiesObject<AppPaletteScope>(object, false));
    if (scope != nullptr && scope->isScope()) {
      follow(scope);
      return scope;
    }
  }
  // Drops the link to the former scope, whose changes no longer concern this item.
  follow(nullptr);
  return nullptr;
}

// Const because property getters reach it through nearestScope(); the pointer and the link are
// mutable for that reason.
void AppPaletteScope::follow(const AppPaletteScope* scope) const {
  if (scope == m_followed) return;
  // Must come before m_link is overwritten, or the old connection would stay with no handle to end
  // it. On the first call the link is empty and this does nothing.
  disconnect(m_link);
  m_followed = scope;
  // Its own theme changes reach it through relink.
  if (scope != nullptr && scope != this) {
    auto* self = const_cast<AppPaletteScope*>(this);
    m_link =
        connect(scope, &AppPaletteScope::themeChanged, self, &AppPaletteScope::appPaletteChanged);
  }
}

void AppPaletteScope::relink() {
  // Looks up first, so the subscription moves to the right scope even if nothing reads the palette
  // after the signal.
  nearestScope();
  emit appPaletteChanged();
}

QmlThemePalette* AppPaletteScope::appPalette() const {
  const AppPaletteScope* scope = nearestScope();
  if (scope == nullptr) {
    qmlWarning(m_attachee) << "AppPaletteScope.appPalette read outside every theme scope";
    return QmlThemePalette::of(AppTheme::activeId());
  }
  return scope->cosmicLook() ? QmlThemePalette::cosmic() : QmlThemePalette::of(scope->m_themeId);
}

QmlThemePalette* AppPaletteScope::qmlPaletteAround(QObject* item) {
  auto* scope =
      qobject_cast<AppPaletteScope*>(qmlAttachedPropertiesObject<AppPaletteScope>(item, true));
  // Uses nearestScope() rather than appPalette(), so an item outside every scope gets the active
  // palette without a warning.
  const AppPaletteScope* found = scope->nearestScope();
  if (found == nullptr) return QmlThemePalette::of(AppTheme::activeId());
  return found->cosmicLook() ? QmlThemePalette::cosmic() : QmlThemePalette::of(found->m_themeId);
}

bool AppPaletteScope::isCosmicScaffold() const {
  const AppPaletteScope* scope = nearestScope();
  return scope != nullptr && scope->cosmicLook();
}

QColor AppPaletteScope::cosmicPanelFill() const {
  // The top byte is the alpha: 0x55 is 85 of 255, so the panel is one third opaque.
  return isCosmicScaffold() ? QColor::fromRgba(0x55100814) : AppTheme::surfaceDark();
}

const ThemePalette& AppPaletteScope::paletteAround(QObject* item) {
  auto* scope =
      qobject_cast<AppPaletteScope*>(qmlAttachedPropertiesObject<AppPaletteScope>(item, true));
  return scope->appPalette()->palette();
}

}  // namespace tarvio::ui

namespace tarvio::ui {

const ThemePalette* AppPaletteScope::findPaletteAround(QObject* item) {
  auto* scope =
      qobject_cast<AppPaletteScope*>(qmlAttachedPropertiesObject<AppPaletteScope>(item, true));
  const AppPaletteScope* found = scope->nearestScope();
  if (found == nullptr) return nullptr;
  return found->cosmicLook() ? &CosmicShellLook::palette() : &ThemePalette::of(found->m_themeId);
}

const AppThemeData& AppPaletteScope::themeAround(QObject* item) {
  // Built once per theme and look: controls read these in their bindings.
  static const auto themes = [] {
    // Slot 0 holds the plain theme and slot 1 its cosmic version. The enum value is the index, so
    // the values must lie between 0 and the number of ids minus one.
    std::array<std::array<AppThemeData, 2>, std::size(data::kAppThemeIds)> made;
    for (data::AppThemeId each : data::kAppThemeIds) {
      auto& slot = made[static_cast<std::size_t>(each)];
      slot[0] = AppThemeData::from(ThemePalette::of(each));
      slot[1] = CosmicShellLook::wrapTheme(slot[0]);
    }
    return made;
  }();
  auto* scope =
      qobject_cast<AppPaletteScope*>(qmlAttachedPropertiesObject<AppPaletteScope>(item, true));
  const AppPaletteScope* found = scope->nearestScope();
  // paletteId() is used because a scope that is only cosmic has no id of its own and must take the
  // active one.
  const data::AppThemeId id = found != nullptr ? found->paletteId() : AppTheme::activeId();
  return themes[static_cast<std::size_t>(id)][found != nullptr && found->cosmicLook() ? 1 : 0];
}

bool AppPaletteScope::isCosmicAround(QObject* item) {
  auto* scope =
      qobject_cast<AppPaletteScope*>(qmlAttachedPropertiesObject<AppPaletteScope>(item, true));
  return scope->isCosmicScaffold();
}

}  // namespace tarvio::ui
