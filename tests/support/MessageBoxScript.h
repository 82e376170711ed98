#pragma once
// Answers the program's message boxes during a test and records them.
#include <deque>
#include <vector>

#include "uikit/AfxRes.h"
#include "uikit/MessageBox.h"

namespace testing_support {

class MessageBoxScript {
public:
    // Boxes beyond the given answers are answered with IDOK.
    explicit MessageBoxScript(std::deque<int> answers = {}) : m_answers(std::move(answers))
    {
        m_previous = SetMessageBoxHandler([this](const MessageBoxCall& call) {
            calls.push_back(call);
            if (m_answers.empty())
                return int(IDOK);
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    ~MessageBoxScript() { SetMessageBoxHandler(std::move(m_previous)); }
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    std::vector<MessageBoxCall> calls;

private:
    std::deque<int> m_answers;
    MessageBoxHandler m_previous;
};

} // namespace testing_support
