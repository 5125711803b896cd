#pragma once

#include <QAbstractItemModelTester>
#include <QStringList>

#include <memory>

// Runs Qt's QAbstractItemModelTester over a model for as long as this
// lives and keeps what it complains of: it checks the model's answers at
// once and again on every signal the model sends, and warns under
// "qt.modeltest". A GoogleTest can then expect the list to stay empty.
class ModelComplaints
{
public:
    explicit ModelComplaints(QAbstractItemModel *model)
    {
        s_list = &m_list;
        s_previous = qInstallMessageHandler(&collect);
        m_tester = std::make_unique<QAbstractItemModelTester>(model,
                                                              QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelComplaints()
    {
        m_tester.reset();
        qInstallMessageHandler(s_previous);
        s_list = nullptr;
    }
    ModelComplaints(const ModelComplaints &) = delete;
    ModelComplaints &operator=(const ModelComplaints &) = delete;

    const QStringList &list() const { return m_list; }

private:
    static void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_list && type != QtDebugMsg && type != QtInfoMsg && qstrcmp(context.category, "qt.modeltest") == 0)
            s_list->append(message);
        else if (s_previous)
            s_previous(type, context, message);
    }

    inline static QStringList *s_list = nullptr;
    inline static QtMessageHandler s_previous = nullptr;
    QStringList m_list;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};
