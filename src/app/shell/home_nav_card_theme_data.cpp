/*
 * Holds one table of destination looks, built on first use, and hands out references into it that
 * stay valid until the program ends.
 */
#include "shell/home_nav_card_theme_data.h"

namespace tarvio::shell {

const HomeNavCardThemeData& HomeNavCardThemeData::forKind(HomeNavCardKind kind) {
  using K = HomeNavCardKind;
  static const std::array<HomeNavCardThemeData, 6> themes = {{
      {K::liveTv,
       {QColor(0xFF0B1220u), QColor(0xFF1E3A5Fu), QColor(0xFF2563EBu)},
       QColor(0xFF60A5FAu),
       "liveTv"},
      {K::movies,
       {QColor(0xFF120818u), QColor(0xFF3B0764u), QColor(0xFF6D28D9u)},
       QColor(0xFFC4B5FDu),
       "movie"},
      {K::series,
       {QColor(0xFF071018u), QColor(0xFF0F2744u), QColor(0xFF1D4ED8u)},
       QColor(0xFF93C5FDu),
       "tvSet"},
      {K::radio,
       {QColor(0xFF041510u), QColor(0xFF064E3Bu), QColor(0xFF059669u)},
       QColor(0xFF6EE7B7u),
       "radio"},
      {K::replayTv,
       {QColor(0xFF1A0A06u), QColor(0xFF7C2D12u), QColor(0xFFEA580Cu)},
       QColor(0xFFFDBA74u),
       "replay"},
      {K::sport,
       {QColor(0xFF0A1A0Fu), QColor(0xFF14532Du), QColor(0xFF16A34Au)},
       QColor(0xFF86EFACu),
       "soccerBall"},
  }};
  // The enum value is the index, so the rows must keep the enum's order: radio is 3 and picks the
  // fourth row. A new kind needs its row and a larger array.
  return themes[static_cast<std::size_t>(kind)];
}

}  // namespace tarvio::shell
