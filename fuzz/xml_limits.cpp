// The XML limits guard against the parser itself. Every text the guard
// accepts is parsed, and the tree the parser built must keep within the
// limits: no element nested deeper (an empty element may sit below the
// deepest open one), none with more attributes, no more nodes in all and
// no greater sum of their depths. Texts as long as the game's largest XML
// file are taken (the run's longest input is raised to that unless one is
// given). The parser is not
// instrumented, so this is what reaches its tokenizer. It runs on a thread
// with a large stack, so that a text the guard let through by mistake shows
// as a failed check rather than as a stack overflow of the fuzzer.
#include <pthread.h>
#include <tinyxml.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "FuzzHeapWatch.h"
#include "core/GFiles.h"
#include "core/GXml.h"

namespace {
struct Job {
    const char* text = nullptr;
    int depth = 0;
    int attributes = 0;
    long nodes = 0;
    long depthSum = 0;
};

void ParseAndMeasure(Job& job) {
    TiXmlDocument document;
    document.Parse(job.text, nullptr, TIXML_DEFAULT_ENCODING);
    // Walked without recursion; the document's destructor recurses, but on
    // the worker's stack.
    std::vector<std::pair<const TiXmlNode*, int>> pending = {{&document, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (node != &document) {
            ++job.nodes;
            job.depthSum += depth - 1;
        }
        if (const TiXmlElement* element = node->ToElement()) {
            if (depth > job.depth) job.depth = depth;
            int attributes = 0;
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++attributes;
            if (attributes > job.attributes) job.attributes = attributes;
            job.nodes += attributes;
        }
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            pending.push_back({child, depth + 1});
    }
}

// One thread with a large stack for the whole run, handed one job at a time.
class Worker {
public:
    Worker() {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, size_t(512) << 20);
        pthread_t thread;
        if (pthread_create(&thread, &attributes, Run, this) != 0) std::abort();
        pthread_attr_destroy(&attributes);
        pthread_detach(thread);
    }
    void Do(Job& job) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_job = &job;
        m_wake.notify_one();
        m_wake.wait(lock, [this] { return m_job == nullptr; });
    }

private:
    static void* Run(void* self) {
        Worker& worker = *static_cast<Worker*>(self);
        std::unique_lock<std::mutex> lock(worker.m_mutex);
        for (;;) {
            worker.m_wake.wait(lock, [&worker] { return worker.m_job != nullptr; });
            ParseAndMeasure(*worker.m_job);
            worker.m_job = nullptr;
            worker.m_wake.notify_one();
        }
        return nullptr;
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Job* m_job = nullptr;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzheap::Initialize(argc, argv, kMaxWholeFileSize);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxWholeFileSize) return 0;
    static Worker* worker = new Worker;
    std::string text(reinterpret_cast<const char*>(data), size);
    text.append(GXmlDocument::kTextPadding, '\0');
    if (!GXmlDocument::WithinLimits(text.c_str())) return 0;
    Job job;
    job.text = text.c_str();
    worker->Do(job);
    if (job.depth > GXmlDocument::kMaxDepth + 1 || job.attributes > GXmlDocument::kMaxAttributes ||
        job.nodes > GXmlDocument::kMaxNodes || job.depthSum > GXmlDocument::kMaxDepthSum) {
        std::fprintf(stderr,
                     "the guard let through a tree %d elements deep with up to %d attributes, %ld nodes and depths "
                     "adding up to %ld\n",
                     job.depth, job.attributes, job.nodes, job.depthSum);
        std::abort();
    }
    return 0;
}
