#pragma once
// The root of the GUI: it owns the services every dialog, control and command
// needs (log, draw and dirty lists shared by all dialog screens, clipboard
// buffer, dictionary, command invoker, command and listener factories,
// interface event handler, bitmap store, bitmap, strip and TrueType font
// managers, random generator) and turns command lists into queued commands.
#include <cstdint>

#include "core/GRandom.h"
#include "core/GString.h"
#include "core/GXml.h"
#include "graphics/GSpriteBitmaps.h"
#include "gui/GCommandList.h"

class GBitmapStore;
class GBmpFontManager;
class GClipArray;
class GCommandFactory;
class GCommandInvoker;
class GDialogApplication;
class GDictionary;
class GHtmlLog;
class GInterfaceEventHandler;
class GListenerFactory;
class GOldFontManager;
class GRectArray;
class GTtfFontManager;

class GInterface {
public:
    static constexpr int kClipCount = 15000;   // sprite slots shared by all dialogs
    static constexpr int kRectCount = 15000;   // dirty rectangles shared by all dialogs
    static constexpr int kClipboardSize = 2048;
    static constexpr const char* kDefaultFolder = "800x600";
    static constexpr int kBitmapMemCount = 5000;    // dynamic bitmap slots
    static constexpr int kBitmapLoadCount = 11100;  // fixed slots reserved for range loads

    GInterface();
    GInterface(const GInterface&) = delete;
    GInterface& operator=(const GInterface&) = delete;

    // 1 when the root is ready. Given factories, dictionary and handler
    // become the root's. A log that cannot be written leaves the root without
    // one; without a command factory Init fails, as no command could be made.
    virtual int Init(GDialogApplication* application, GCommandFactory* commandFactory,
                     GListenerFactory* listenerFactory, GDictionary* dictionary, const char* logName);
    virtual ~GInterface();
    virtual GString GetInterfaceDir() const { return m_interfaceDir; }
    virtual void QueryMusicState() {}
    // Makes (or remakes in its slot) a window-sized image "BGR_GRAY" of the
    // colour 0xRRGGBB with a fully transparent alpha plane in a dynamic slot
    // of the store; its bitmap index is then kept, -1 when it failed.
    virtual void MakeGrayClip(uint32_t colour);

    GDialogApplication* GetApplication() const { return m_application; }
    GDictionary* GetDictionary() const { return m_dictionary; }
    GBitmapStore* GetBitmapStore() const { return m_bitmapStore; }
    // The store as the image source of the dialog screens' sprites.
    GSpriteBitmaps* GetSpriteBitmaps() { return &m_spriteBitmaps; }
    GBmpFontManager* GetBmpFontManager() const { return m_bmpFontManager; }
    GClipArray* GetClipArray() const { return m_clipArray; }
    GRectArray* GetRectArray() const { return m_rectArray; }
    GHtmlLog* GetLog() const { return m_log; }
    GHtmlLog* GetErrorLog() const { return m_log; }
    char* GetClipboardBuffer() const { return m_clipboard; }
    int GetClipboardSize() const { return kClipboardSize; }
    GRandom* GetRandom() { return &m_random; }
    GCommandInvoker* GetCommandInvoker() const { return m_invoker; }
    GCommandFactory* GetCommandFactory() const { return m_commandFactory; }
    GListenerFactory* GetListenerFactory() const { return m_listenerFactory; }
    GOldFontManager* GetOldFontManager() const { return m_oldFontManager; }
    // Made empty for the bitmap store by Init; the game adds its families.
    GTtfFontManager* GetTtfFontManager() const { return m_ttfFontManager; }
    GXmlDocument* GetDictionaryDocument() { return &m_dictionaryDocument; }
    GInterfaceEventHandler* GetEventHandler() const { return m_eventHandler; }
    // The old handler is not deleted; the new one becomes the root's.
    void SetEventHandler(GInterfaceEventHandler* handler) { m_eventHandler = handler; }
    void SetOldFontManager(GOldFontManager* manager);
    void SetInterfaceDir(const char* folder) { m_interfaceDir = GString(folder ? folder : ""); }

    // 1 when the command was made and queued; a failure is logged.
    int PostCommand(const char* name, const char* params);
    // The number of commands of the list that could not be posted.
    int16_t PostCommandList(const char* list);

private:
    GBitmapStore* m_bitmapStore = nullptr;
    GStoreBitmaps m_spriteBitmaps;
    GInterfaceEventHandler* m_eventHandler = nullptr;
    GCommandFactory* m_commandFactory = nullptr;
    GDialogApplication* m_application = nullptr;
    GHtmlLog* m_log = nullptr;
    char* m_clipboard = nullptr;
    GDictionary* m_dictionary = nullptr;
    GCommandInvoker* m_invoker = nullptr;
    GRandom m_random;
    GCommandListParser m_parser;
    GClipArray* m_clipArray = nullptr;
    GRectArray* m_rectArray = nullptr;
    GString m_interfaceDir;
    GListenerFactory* m_listenerFactory = nullptr;
    GBmpFontManager* m_bmpFontManager = nullptr;
    GOldFontManager* m_oldFontManager = nullptr;
    GTtfFontManager* m_ttfFontManager = nullptr;
    GXmlDocument m_dictionaryDocument;
    int16_t m_grayIndex = -1;
};

// A sprite list or dirty list of n empty slots (null sprites, all-zero
// rectangles), count 0; null when n is negative, beyond the 16-bit capacity
// of the lists or cannot be allocated.
GClipArray* CreateClipArray(int n);
GRectArray* CreateRectArray(int n);
