#pragma once

#include "desktop/Messages.h"

#include <QList>

namespace testing {

// Records every message box instead of showing it, while it lives.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const QList<desktop::messages::Message>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    QList<desktop::messages::Message> m_messages;
};

} // namespace testing
