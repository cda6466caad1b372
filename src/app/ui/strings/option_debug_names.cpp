/*
 * Builds log names such as "AppThemeMode.system" for the option enums. Each overload passes its
 * enum's name and a list of member names to one template, which picks by the member's numeric
 * value. The lists must therefore follow the numeric order of the enums.
 */
#include "ui/strings/option_debug_names.h"

#include <cstddef>
#include <initializer_list>

namespace tarvio::ui {
namespace {

template <typename E>
QString nameOf(const char* enumName, E member, std::initializer_list<const char*> memberNames) {
  const auto index = static_cast<std::size_t>(member);
  // A value past the end of the list gives "?": 3 as an AppThemeMode reads "AppThemeMode.?". A
  // negative value becomes a huge index in the cast and ends the same way.
  const char* name = index < memberNames.size() ? memberNames.begin()[index] : "?";
  return QString::fromLatin1(enumName) + u'.' + QString::fromLatin1(name);
}

}  // namespace

QString debugName(data::AppUiLanguage member) {
  return nameOf("AppUiLanguage", member,
                {"romanian", "english", "german", "spanish", "italian", "french", "turkish",
                 "portuguese", "norwegian", "arabic", "polish", "russian"});
}

QString debugName(data::AppThemeId member) {
  return nameOf(
      "AppThemeId", member,
      {"darkPremium", "darkBlue", "darkPurple", "lightPremium", "lightBlue", "amoledBlack"});
}

QString debugName(data::AppThemeMode member) {
  return nameOf("AppThemeMode", member, {"light", "dark", "system"});
}

QString debugName(data::FocusHighlight member) {
  return nameOf("FocusHighlight", member, {"normal", "strong", "extraStrong"});
}

QString debugName(data::OverlayTimeout member) {
  return nameOf("OverlayTimeout", member, {"sec3", "sec5", "sec10", "never"});
}

QString debugName(data::ChannelZapMapping member) {
  return nameOf("ChannelZapMapping", member, {"standard", "inverted"});
}

}  // namespace tarvio::ui
