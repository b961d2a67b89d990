// The XML limits guard against the parser itself. Every text the guard
// accepts is parsed, and the tree the parser built must keep within the
// limits: no element nested deeper (an empty element may sit below the
// deepest open one) and none with more attributes. The parser is not
// instrumented, so this is what reaches its tokenizer. It runs on a thread
// with a large stack, so that a text the guard let through by mistake shows
// as a failed check rather than as a stack overflow of the fuzzer.
#include <pthread.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/GXml.h"

namespace {
struct Job {
    const char* text = nullptr;
    int depth = 0;
    int attributes = 0;
};

void* ParseAndMeasure(void* argument) {
    Job& job = *static_cast<Job*>(argument);
    TiXmlDocument document;
    document.Parse(job.text, nullptr, TIXML_DEFAULT_ENCODING);
    // Walked without recursion; the document's destructor recurses, but on
    // this thread's stack.
    std::vector<std::pair<const TiXmlNode*, int>> pending = {{&document, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (const TiXmlElement* element = node->ToElement()) {
            if (depth > job.depth) job.depth = depth;
            int attributes = 0;
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) ++attributes;
            if (attributes > job.attributes) job.attributes = attributes;
        }
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            pending.push_back({child, depth + 1});
    }
    return nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text.append(GXmlDocument::kTextPadding, '\0');
    if (!GXmlDocument::WithinLimits(text.c_str())) return 0;

    Job job;
    job.text = text.c_str();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, size_t(512) << 20);
    pthread_t thread;
    if (pthread_create(&thread, &attributes, ParseAndMeasure, &job) != 0) std::abort();
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);

    if (job.depth > GXmlDocument::kMaxDepth + 1 || job.attributes > GXmlDocument::kMaxAttributes) {
        std::fprintf(stderr, "the guard let through a tree %d elements deep with up to %d attributes\n", job.depth,
                     job.attributes);
        std::abort();
    }
    return 0;
}
