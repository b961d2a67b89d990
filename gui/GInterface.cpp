/*
 * Builds and owns the GUI root's shared services. Init creates them in a fixed order, starting
 * with the bitmap store because the sprite source and the three font managers are tied to it. Any
 * failing step returns 0 at once and leaves what was already made in the members for the
 * destructor. The destructor clears the class and state registries before freeing anything, and
 * frees the TrueType fonts before the store. PostCommand and PostCommandList turn command names,
 * or a parsed list, into commands from the factory and place them on the invoker.
 */
#include "gui/GInterface.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "core/GDictionary.h"
#include "core/GFiles.h"
#include "core/GHtmlLog.h"
#include "core/GImage.h"
#include "graphics/GBitmapStore.h"
#include "graphics/GClipArray.h"
#include "graphics/GFill.h"
#include "graphics/GScreen.h"
#include "gui/GClassRegistry.h"
#include "gui/GCommand.h"
#include "gui/GCommandFactory.h"
#include "gui/GDialogApplication.h"
#include "gui/GListener.h"
#include "gui/fonts/GBmpFont.h"
#include "gui/fonts/GFontFamily.h"
#include "gui/fonts/GOldFont.h"

namespace {
// Lists hold 16-bit counts, so a capacity beyond that is refused.
bool ListCapacityFits(int n) { return n >= 0 && n <= INT16_MAX; }
}  // namespace

// Capacity must fit in int16_t. kClipCount 15000 fits, while 40000 or -1 returns null before any
// allocation.
GClipArray* CreateClipArray(int n) {
    if (!ListCapacityFits(n)) return nullptr;
    GClipArray* list = GClipArray::Create(n);
    // The loop's list test also covers a failed Create, returning null without touching any slot.
    for (int i = 0; list && i < list->Capacity(); ++i) *list->At(i) = nullptr;
    return list;
}

GRectArray* CreateRectArray(int n) {
    if (!ListCapacityFits(n)) return nullptr;
    GRectArray* list = GRectArray::Create(n);
    for (int i = 0; list && i < list->Capacity(); ++i) *list->At(i) = GRect(0, 0, 0, 0);
    return list;
}

// The default interface folder is kDefaultFolder followed by a backslash, so file names can be
// appended directly.
GInterface::GInterface() : m_interfaceDir(GString(kDefaultFolder) + GString("\\")) {}

int GInterface::Init(GDialogApplication* application, GCommandFactory* commandFactory,
                     GListenerFactory* listenerFactory, GDictionary* dictionary, const char* logName) {
    m_application = application;
    // The root takes the given objects at once, so a failing step leaves
    // nothing for the caller to free.
    m_commandFactory = commandFactory;
    m_listenerFactory = listenerFactory;
    m_dictionary = dictionary;

    // With no name given, the log uses GHtmlLog::kDefaultName.
    m_log = new (std::nothrow) GHtmlLog(logName ? logName : GHtmlLog::kDefaultName);
    if (m_log && !m_log->Open()) {
        delete m_log;  // an unwritable log only costs the log lines
        m_log = nullptr;
    }
    // The log is opened here only as a check and closed again straight away. Only a log that
    // opened successfully is kept and made the default.
    if (m_log) m_log->Close();
    // Parts that were handed no log write to the game's log too.
    if (m_log) GDefaultHtmlLog::Set(m_log);

    m_bitmapStore = GBitmapStore::Create(kDefaultFolder, kBitmapMemCount, kBitmapLoadCount, m_log);
    // Set before the null check, so on failure the sprite source holds null rather than an old
    // store.
    m_spriteBitmaps.store = m_bitmapStore;
    if (!m_bitmapStore) {
        if (m_log)
            m_log->Error("Graphics resources initialization failed. Path=%s, MemCount=%d, LoadCount=%d",
                         ShownPath(kDefaultFolder).c_str(), kBitmapMemCount, kBitmapLoadCount);
        return 0;
    }
    m_clipArray = CreateClipArray(kClipCount);
    if (!m_clipArray) {
        if (m_log) m_log->Error("Cannot create clip array. NUM_CLIPS=%d", kClipCount);
        return 0;
    }
    m_rectArray = CreateRectArray(kRectCount);
    if (!m_rectArray) {
        if (m_log) m_log->Error("Cannot create rect array. NUM_RECTS=%d", kRectCount);
        return 0;
    }
    // The trailing () zero-fills all 2048 bytes, so the clipboard starts as an empty string.
    m_clipboard = new (std::nothrow) char[kClipboardSize]();
    if (!m_clipboard) {
        if (m_log) m_log->Error("Cannot initialize clipboard buffer. CLIPBOARD_SIZE=%d", kClipboardSize);
        return 0;
    }
    m_invoker = new (std::nothrow) GCommandInvoker;
    if (!m_invoker) {
        if (m_log) m_log->Error("Cannot create %s object", "GCommandInvoker");
        return 0;
    }
    m_bmpFontManager = GBmpFontManager::Create(m_bitmapStore, m_log);
    if (!m_bmpFontManager) {
        if (m_log) m_log->Error("Cannot create %s object", "GBmpFontManager");
        return 0;
    }
    m_oldFontManager = new (std::nothrow) GOldFontManager;
    if (!m_oldFontManager) {
        if (m_log) m_log->Error("Cannot create %s object", "GOldFontManager");
        return 0;
    }
    m_oldFontManager->SetBitmapStore(m_bitmapStore);
    m_ttfFontManager = new (std::nothrow) GTtfFontManager;
    if (!m_ttfFontManager) {
        if (m_log) m_log->Error("Cannot create %s object", "GTtfFontManager");
        return 0;
    }
    m_ttfFontManager->Init(m_bitmapStore);
    // A dictionary that cannot be made is only logged. Init goes on and may finish with a null
    // dictionary.
    if (!m_dictionary) {
        m_dictionary = new (std::nothrow) GDictionary;
        if (!m_dictionary && m_log) m_log->Error("Cannot create dictionary");
    }
    // Only a factory made here is given the back-pointer to this root. A factory passed in by the
    // caller is used as it is.
    if (!m_commandFactory) {
        m_commandFactory = new (std::nothrow) GCommandFactory;
        if (!m_commandFactory) {
            if (m_log) m_log->Error("Cannot create command factory");
            return 0;
        }
        m_commandFactory->SetInterface(this);
    }
    // The registry is pointed at this root last, after every service exists. The destructor
    // unhooks it only if it still points here.
    GClassRegistry::Instance().SetInterface(this);
    return 1;
}

GInterface::~GInterface() {
    GClassRegistry& registry = GClassRegistry::Instance();
    // Registries are emptied first, so nothing they made can outlive the services freed below.
    registry.ClearAll();
    if (registry.GetInterface() == this) registry.SetInterface(nullptr);
    GStateRegistry::Instance().ClearAll();
    delete m_bmpFontManager;
    m_bmpFontManager = nullptr;
    delete m_oldFontManager;
    m_oldFontManager = nullptr;
    delete m_ttfFontManager;  // its fonts keep the store, which goes next
    m_ttfFontManager = nullptr;
    // The sprite source drops the store before the store is deleted.
    m_spriteBitmaps.store = nullptr;
    delete m_bitmapStore;
    m_bitmapStore = nullptr;
    delete m_clipArray;
    m_clipArray = nullptr;
    delete m_rectArray;
    m_rectArray = nullptr;
    delete[] m_clipboard;
    m_clipboard = nullptr;
    // The default log is reset only when it is this root's log. Otherwise another log stays in
    // place.
    if (m_log && &GDefaultHtmlLog::Instance() == m_log) GDefaultHtmlLog::Set(nullptr);
    delete m_log;
    m_log = nullptr;
    delete m_dictionary;
    m_dictionary = nullptr;
    delete m_invoker;
    m_invoker = nullptr;
    delete m_commandFactory;
    m_commandFactory = nullptr;
    delete m_listenerFactory;
    m_listenerFactory = nullptr;
    delete m_eventHandler;
    m_eventHandler = nullptr;
}

// Dynamic images are numbered after the fixed bitmaps. For example, with 11100 fixed bitmaps and
// store slot 3, the index is 11103. A second call asks for slot 11103 - 11100 = 3 again, so the
// image is rebuilt in the same slot.
void GInterface::MakeGrayClip(uint32_t colour) {
    // Without a store or an application there is no size or place for the image, so the index is
    // marked invalid.
    if (!m_bitmapStore || !m_application) {
        m_grayIndex = -1;
        return;
    }
    const int fixed = m_bitmapStore->GetBitmapCount();
    // A second call remakes the image in the slot of the first.
    const int wanted = m_grayIndex >= 0 ? m_grayIndex - fixed : -1;
    const int width = m_application->Width(), height = m_application->Height();
    const int slot = m_bitmapStore->CreateImage(width, height, 0, 2, nullptr, nullptr, wanted);
    GImage* image = slot >= 0 ? m_bitmapStore->GetBitmap(fixed + slot) : nullptr;
    if (!image) {
        m_grayIndex = -1;
        return;
    }
    image->SetName("BGR_GRAY");
    FillImage(image, colour);
    // One alpha byte per pixel is cleared. For example, an 800x600 window clears 480000 bytes.
    if (uint8_t* alpha = image->Alpha()) std::memset(alpha, 0, size_t(width) * size_t(height));
    m_grayIndex = int16_t(fixed + slot);
}

void GInterface::SetOldFontManager(GOldFontManager* manager) {
    // Passing the current manager again is a no-op. Without this check, the manager being kept
    // would be deleted.
    if (manager == m_oldFontManager) return;
    delete m_oldFontManager;
    m_oldFontManager = manager;
}

int GInterface::PostCommand(const char* name, const char* params) {
    // Both the factory and the invoker must exist. Otherwise nothing is created and 0 is returned
    // without a log line.
    if (!m_commandFactory || !m_invoker) return 0;
    if (GCommand* command = m_commandFactory->Create(name, params)) {
        m_invoker->Enqueue(command);
        return 1;
    }
    // Failures are logged with the factory's error text. A null name is printed as empty, and the
    // wording depends on whether parameters were given.
    if (m_log) {
        if (params && *params)
            m_log->Error("Cannot create command: %s with parameters: %s. Error description: %s", name ? name : "",
                         params, m_commandFactory->GetError());
        else
            m_log->Error("Cannot create command: %s without parameters. Error description: %s", name ? name : "",
                         m_commandFactory->GetError());
    }
    return 0;
}

int16_t GInterface::PostCommandList(const char* list) {
    m_parser.Parse(list);
    // One failed command does not stop the rest. For example, a list of three with one unknown
    // name queues two and returns 1.
    int failures = 0;
    const int count = m_parser.GetCommandCount();
    for (int i = 0; i < count; ++i) {
        const char* name = m_parser.GetName(i, list);  // selects command i
        // The parser's buffers change with the next selection; the command
        // is made before that.
        if (!PostCommand(name, m_parser.GetParams())) ++failures;
    }
    return int16_t(failures);
}
