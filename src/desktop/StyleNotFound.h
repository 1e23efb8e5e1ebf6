#pragma once

#include <QString>
#include <stdexcept>

namespace desktop {

// Raised when a style is set by a name that matches none of the program's styles. Its text is the
// style manager's own, with the requested name exactly as it was given.
class StyleNotFound : public std::runtime_error
{
public:
    explicit StyleNotFound(const QString& name)
        : std::runtime_error(messageFor(name).toStdString()), m_name(name)
    {
    }

    const QString& name() const { return m_name; }

    static QString messageFor(const QString& name)
    {
        return QStringLiteral("Stil '%1' nicht gefunden").arg(name);
    }

private:
    QString m_name;
};

} // namespace desktop
