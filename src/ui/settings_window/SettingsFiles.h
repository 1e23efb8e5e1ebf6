#pragma once

class QObject;
class QString;

// The settings unit's file operations. They work on the globals alone, so the start-up can call
// them before the settings window exists. None of them shows anything: every file error is
// swallowed, and the program goes on.

// The path of the settings record file in the program folder.
QString settingsRecordPath();

// Loads `datei` from the settings record file if there is one; a short file replaces only the
// leading bytes.
void dateneingabe_lesen(QObject* Sender);
// Saves `datei` (without the password prefix), taking the alphabet from `Schluessel_Neu` into `key`
// and `EncDecKey`; creates the file first when it is missing. Closes the settings window.
void dateneingabe_speichern(QObject* Sender);
// Creates the missing file, then saves.
void dateneingabe_anlegen(QObject* Sender);
