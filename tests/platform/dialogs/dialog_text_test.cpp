// Every static text of every dialog the programs show fits the control its
// template gives it, at the framework's scales: 1 on the screens below 1000
// pixels high, 2 on the others. Each dialog is made from its template as a
// program makes it and each text measured with the dialog font.
#include <gtest/gtest.h>

#include <string>

#include "glimmaze/app/resources.h"
#include "platform/app/internal.h"
#include "platform/app/ui.h"
#include "platform/headless/headless.h"
#include "uninstaller/uninstaller.h"

namespace {

struct Program {
    const char* name;
    const AfxResources* resources;
};

struct Screen {
    int width, height;
    int scale;  // the framework's scale on it
};

bool IsTextControl(const CWnd& control)
{
    const DWORD kind = control.m_style & 0x1F;
    return control.m_className == "STATIC" && kind != SS_ICON && kind != SS_ETCHEDHORZ;
}

TEST(DialogText, EveryStaticTextFitsItsControl)
{
    const Program programs[] = {
        {"Glimmaze", &g_glimmazeResources},
        {"GlimmazeUninst", &g_uninstallerResources},
    };
    const Screen screens[] = {{1024, 768, 1}, {1920, 1080, 2}};
    int measured = 0;
    for (const Screen& screen : screens) {
        platform::EnableHeadless(screen.width, screen.height);
        ASSERT_EQ(afx::UiScale(), screen.scale);
        ASSERT_GT(ui::TextWidth("M"), 0) << "no dialog font";
        for (const Program& program : programs) {
            AfxSetResources(program.resources);
            for (int d = 0; d < program.resources->dialogCount; d++) {
                const DlgTemplate& tpl = program.resources->dialogs[d];
                if (tpl.style & WS_VISIBLE)
                    continue;  // the game's own window: no controls, it would become the host
                CDialog dlg(tpl.id, nullptr);
                ASSERT_TRUE(dlg.CreateModalWindow());
                for (const CWnd* control : dlg.m_children) {
                    if (!IsTextControl(*control))
                        continue;
                    const int width = control->m_rect.right - control->m_rect.left;
                    const int height = control->m_rect.bottom - control->m_rect.top;
                    const std::string& text = control->m_text;
                    EXPECT_LE(ui::TextWidth(text), width)
                        << program.name << ", dialog " << tpl.id << " at scale " << screen.scale << ": \"" << text
                        << "\" in " << width << " pixels";
                    EXPECT_LE(ui::TextHeight(), height)
                        << program.name << ", dialog " << tpl.id << " at scale " << screen.scale << ": \"" << text
                        << "\" lines " << ui::TextHeight() << " pixels high in " << height;
                    measured++;
                }
                dlg.DestroyModalWindow();
            }
        }
    }
    EXPECT_EQ(measured, 2 * 4);  // About's two lines and Finished's two, at each scale
    AfxSetResources(&g_glimmazeResources);
}

}  // namespace
