#pragma once

#include <QString>

#include "data/options/app_theme_id.h"
#include "data/options/app_theme_mode.h"
#include "data/options/app_ui_language.h"
#include "data/options/channel_zap_mapping.h"
#include "data/options/focus_highlight.h"
#include "data/options/overlay_timeout.h"

namespace tarvio::ui {

// The name of an option member in log lines: the enum's name, a point and the member's name
// ("AppThemeId.darkBlue").
QString debugName(data::AppUiLanguage member);
QString debugName(data::AppThemeId member);
QString debugName(data::AppThemeMode member);
QString debugName(data::FocusHighlight member);
QString debugName(data::OverlayTimeout member);
QString debugName(data::ChannelZapMapping member);

}  // namespace tarvio::ui
