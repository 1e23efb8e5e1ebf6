// A Qt generic plugin that ends a program as soon as its first window is shown, so that the
// program's start-up can be timed from outside without any change to the program. Qt loads it into
// any Qt program started with QT_PLUGIN_PATH holding this plugin's folder and
// QT_QPA_GENERIC_PLUGINS=exitwhenshown.
#include "startup/ExitWhenShown.h"

#include <QGenericPlugin>

class ExitWhenShownPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ExitWhenShownPlugin.json")

public:
    QObject* create(const QString& key, const QString& /*parameters*/) override
    {
        if (key.compare(QLatin1String("exitwhenshown"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new ExitWhenShown;
    }
};

#include "ExitWhenShownPlugin.moc"
