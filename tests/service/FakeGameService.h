// A backend for tests of the service contract and of its callers: it records each Do... call with
// the identity and arguments it was given, and answers with a chosen error code, or misbehaves on
// purpose (a store fault before or after answering, answering twice).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "service/BaseGameService.h"

namespace vantorra::service::testing {

class FakeGameService : public BaseGameService {
public:
    struct Call {
        std::string operation;
        std::string playerId;
        std::string loginToken;
        std::string arguments;  // the other arguments joined with "|"
    };
    enum class Fault {
        None,
        ThrowBeforeAnswer,        // a std::exception, before the completion callback
        ThrowNonStdBeforeAnswer,  // something that is not a std::exception
        ThrowAfterAnswer,         // after the completion callback ran
        AnswerTwice,
    };

    std::vector<Call> calls;
    // The error every answer carries; empty answers success.
    std::string answerError;
    Fault fault = Fault::None;
    // The serviceTime of DoGetServiceTime answers.
    int64_t serviceTime = 0;
    // Runs inside each backend call before it answers (to log or trace the order of things).
    std::function<void(const std::string& operation)> onBackendCall;

    int ServiceTimeCalls() const {
        int count = 0;
        for (const Call& call : calls) count += call.operation == "DoGetServiceTime" ? 1 : 0;
        return count;
    }

    using BaseGameService::HandleResult;

protected:
    // Each slot records its call ("Do<Name>", the identity or two empty texts, the arguments
    // joined with "|") and answers.
    // clang-format off
#define VANTORRA_FAKE_SLOT(Name, Who, Result, Route, LogLine, Summary, Args)             \
    VANTORRA_SERVICE_DO_SLOT(Name, Who, Result, Args, override) {                        \
        std::string arguments;                                                           \
        [[maybe_unused]] const char* separator = "";                                     \
        VANTORRA_FOR_ARGS(VANTORRA_FAKE_ARGUMENT, Args)                                  \
        Answer("Do" #Name, VANTORRA_FAKE_IDENTITY_##Who std::move(arguments), onFinish); \
    }
#define VANTORRA_FAKE_ARGUMENT(T, n) Append(arguments, separator, n);
#define VANTORRA_FAKE_IDENTITY_None "", "",
#define VANTORRA_FAKE_IDENTITY_Current playerId, loginToken,
#define VANTORRA_FAKE_IDENTITY_Stored playerId, loginToken,
    VANTORRA_SERVICE_OPERATIONS(VANTORRA_FAKE_SLOT)
#undef VANTORRA_FAKE_SLOT
#undef VANTORRA_FAKE_ARGUMENT
#undef VANTORRA_FAKE_IDENTITY_None
#undef VANTORRA_FAKE_IDENTITY_Current
#undef VANTORRA_FAKE_IDENTITY_Stored
    void DoGetServiceTime(ResultCallback<ServiceTimeResult> onFinish) override {
        calls.push_back({"DoGetServiceTime", "", "", ""});
        if (fault == Fault::ThrowBeforeAnswer) throw std::runtime_error("database is locked");
        auto result = std::make_shared<ServiceTimeResult>();
        result->error = answerError;
        result->serviceTime = answerError.empty() ? serviceTime : 0;
        onFinish(result);
    }

private:
    static std::string Show(const std::string& text) { return text; }
    static std::string Show(bool flag) { return flag ? "true" : "false"; }
    static std::string Show(int number) { return std::to_string(number); }
    static std::string Show(uint16_t number) { return std::to_string(number); }
    static std::string Show(const ItemAmounts& amounts) { return Join(amounts); }
    // clang-format on
    template <class T>
    static void Append(std::string& arguments, const char*& separator, const T& value) {
        arguments += separator;
        arguments += Show(value);
        separator = "|";
    }

    static std::string Join(const ItemAmounts& amounts) {
        std::string text;
        for (const auto& [id, amount] : amounts) {
            if (!text.empty()) text += ",";
            text += id + "=" + std::to_string(amount);
        }
        return text;
    }

    template <class T>
    void Answer(std::string operation, std::string playerId, std::string loginToken,
                std::string arguments, const ResultCallback<T>& onFinish) {
        calls.push_back(
            {operation, std::move(playerId), std::move(loginToken), std::move(arguments)});
        if (onBackendCall) onBackendCall(operation);
        if (fault == Fault::ThrowBeforeAnswer) throw std::runtime_error("disk I/O error");
        if (fault == Fault::ThrowNonStdBeforeAnswer) throw 42;
        auto result = std::make_shared<T>();
        result->error = answerError;
        onFinish(result);
        if (fault == Fault::AnswerTwice) onFinish(result);
        if (fault == Fault::ThrowAfterAnswer) throw std::runtime_error("disk full");
    }
};

}  // namespace vantorra::service::testing
