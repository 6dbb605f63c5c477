// The title picture.
#include "glimmaze/game/game.h"
#include "glimmaze/images/jpeg_image.h"

void CGame::LoadSplash()
{
    CJpegImage image;
    image.Load("First.jpg");
    // If the file cannot be opened, a 0 by 0 image is uploaded.
    UploadJpegTexture(image, &m_splashTexture, GL_CLAMP);
}
