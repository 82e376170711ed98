#pragma once
// Texts of the language files: Language/*.ini in the application folder, one
// file per language, with the menu, popup and dialog texts in [String].
#include <QString>
#include <string>

#include "platform/Text.h"

class CDialog;

// Full path of the current language file; empty until a language is applied.
extern std::string g_strLangFile;
// Code page of the current file's text when it is not UTF-8.
extern platform::Codepage g_langFileCodepage;

// Longest text taken from a language file, in bytes.
constexpr std::size_t kMaxLangText = 999;

// The text of key in [String] of the current file: "Not found" when the key
// or the file is missing; each backslash-n pair becomes a line break.
QString LoadLangString(const QString& key);
// Sets the caption from "IDD<idd>_Title" and each control's text from
// "IDD<idd>_<id>" of the current file; a missing or empty text leaves the
// template's text. No line-break conversion here.
void TranslateDialog(CDialog* dlg, int idd);
