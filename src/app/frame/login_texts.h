#pragma once

namespace tarvio::frame {

// The texts of the sign-in page, in one place until they move to the UI strings.
struct LoginTexts {
  static constexpr const char* kTitle = "Conectare";
  static constexpr const char* kServer = "Server";
  static constexpr const char* kUsername = "Utilizator";
  static constexpr const char* kPassword = "Parolă";
  static constexpr const char* kSignIn = "Conectare";
  static constexpr const char* kBusy = "Se conectează…";
  static constexpr const char* kMissingFields = "Completați serverul, utilizatorul și parola.";
  // No keyring service on this desktop: the password is never written anywhere else.
  static constexpr const char* kNoKeyring =
      "Parola nu poate fi păstrată în siguranță: nu rulează niciun serviciu de chei. Porniți un "
      "keyring Secret Service (de exemplu GNOME Keyring sau KWallet) și încercați din nou.";
};

}  // namespace tarvio::frame
