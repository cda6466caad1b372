#pragma once

#include <QString>

namespace tarvio::playback {

// STAND-IN: playback's private copy of the redaction rule until the shared helper of
// src/support/log/ is on main; then every caller switches to that helper and this file goes.
//
// Masks the secrets of every stream address inside `text` (a bare address, a log line or a
// player error): the user name and password of the address's user info, of the panel's
// /live/, /movie/, /series/ and /timeshift/ path forms and of the username, password and token
// query keys all become "***". Text without an address comes back unchanged.
QString redactStreamAddress(const QString& text);

}  // namespace tarvio::playback
