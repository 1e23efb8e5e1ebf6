#pragma once

#include "help_file/ChmFile.h"

#include <QTextBrowser>
#include <memory>

namespace desktop {

// The pages of a compiled help file, in the help window. Pages, style sheets and pictures come out
// of the file and nowhere else (help_file/PageResources.h); links between its pages stay inside it,
// and web and mail links open in the desktop's programs.
class HelpViewer : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpViewer(QWidget* parent = nullptr);
    ~HelpViewer() override;

    // Takes the file over and shows one of its topics (an object path, maybe with "#anchor").
    void showTopic(std::unique_ptr<helpfile::ChmFile> file, const QString& topic);
    const helpfile::ChmFile* file() const { return m_file.get(); }

    static QUrl urlForTopic(const QString& topic);

    // An object of the file: a page as text, a style sheet as text, a picture as its bytes; an
    // empty one for every address that pageResource() refuses. Never an invalid value, which
    // would have the page's document look for the address itself, in the file system among
    // others.
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    void updateTitle();

    std::unique_ptr<helpfile::ChmFile> m_file;
};

} // namespace desktop
