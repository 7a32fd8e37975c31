/*
 * Reads, writes and removes single texts in the system's credential store, one QtKeychain job per
 * call. Each operation creates its job with makeJob, suspends in run until the job has finished,
 * and only then looks at its error. A missing entry is a normal outcome for reading and removing;
 * other errors are thrown as CredentialStoreError.
 */
#include "services/credential_store.h"

#include <qt6keychain/keychain.h>

#include <QCoroSignal>

#include <memory>

namespace {

template <typename Job>
std::unique_ptr<Job, void (*)(Job *)> makeJob(const QString &service, const QString &key) {
    // The coroutine may resume from within the job's own finished signal, so deletion is left to
    // the event loop instead of destroying the sender while it is still emitting.
    std::unique_ptr<Job, void (*)(Job *)> job(new Job(service), [](Job *j) { j->deleteLater(); });
    // The error and the text are read after the job has finished, so it must not delete itself;
    // the pointer is its only owner.
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never a plaintext file instead of the protected store
    job->setKey(key);
    return job;
}

// Starts the job and waits for it; a job may also finish inside start() itself.
QCoro::Task<> run(QKeychain::Job *job) {
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, job, [&finished] { finished = true; });
    job->start();
    // Awaiting a signal that was already emitted would never resume.
    if (!finished)
        co_await qCoro(job, &QKeychain::Job::finished);
}

// The cast relies on both enumerations having the same order and values.
CredentialStoreError errorOf(const QKeychain::Job &job) {
    return CredentialStoreError(CredentialStoreError::Code(job.error()), job.errorString());
}

} // namespace

QCoro::Task<std::optional<QString>> CredentialStore::read(QString key) const {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw errorOf(*job);
    co_return job->textData();
}

QCoro::Task<> CredentialStore::write(QString key, QString value) const {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw errorOf(*job);
}

QCoro::Task<> CredentialStore::remove(QString key) const {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw errorOf(*job);
}
