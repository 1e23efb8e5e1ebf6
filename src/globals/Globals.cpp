#include "globals/Globals.h"

#include "facts/BuildFacts.h"
#include "storage/SettingsFolder.h"

#include <QCoreApplication>

QString lpf;
QString settingsFolder;
QString version;
QString chmFile;
QString Style;
QString EncDecKey;
QString name2;
QString Namen;
QString Schluessel_alt;
QString Schluessel_Neu;
std::int32_t aus = 0;
std::int32_t r_taste = 0;
double breit = 0.0;
storage::dateien datei = storage::zeroRecord();

void initialiseProgramGlobals()
{
    // The folder as the system gives it: neither cut nor converted, so no file lands elsewhere.
    lpf = QCoreApplication::applicationDirPath();
    if (!lpf.endsWith(u'/'))
        lpf += u'/';
    // A real attempt to write, made once: the answer holds for the whole run.
    settingsFolder = storage::chooseSettingsFolder(lpf, QProcessEnvironment::systemEnvironment());
    version = programVersion();
}

QString programVersion()
{
    return QString::fromLatin1(facts::Version);
}

void resetGlobals()
{
    lpf.clear();
    settingsFolder.clear();
    version.clear();
    chmFile.clear();
    Style.clear();
    EncDecKey.clear();
    name2.clear();
    Namen.clear();
    Schluessel_alt.clear();
    Schluessel_Neu.clear();
    aus = 0;
    r_taste = 0;
    breit = 0.0;
    datei = storage::zeroRecord();
}
