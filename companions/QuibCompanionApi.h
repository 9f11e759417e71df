#ifndef QUIB_COMPANION_API_H
#define QUIB_COMPANION_API_H
/*
 * The plain C interface of the engine's companion libraries: QuibLib (imaging
 * and codecs), QuibAdvFeatures1 with its second file QuibAdvFeatures2
 * (advanced graphics) and QuibAdvSecurity (certificates, signatures,
 * encryption). The engine loads them at run time and resolves every entry by
 * name, so each library exports all of its entries.
 *
 * Rules of the interface:
 * - Only C types cross it. Texts are zero-terminated 8-bit strings; every
 *   block of bytes travels with its size, and every buffer the library writes
 *   into comes with its capacity.
 * - A block the library hands out (QuibOutBytes) is allocated with malloc and
 *   belongs to the caller, who frees it with free().
 * - Handles are opaque; the engine passes back only what the library gave it.
 * - No entry throws or ends the process; failures are answered with the
 *   result each entry documents.
 */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(QUIB_COMPANION_BUILD)
#define QUIB_EXPORT __attribute__((visibility("default")))
#else
#define QUIB_EXPORT
#endif

/* The version every library reports and the engine requires. */
#define QUIB_COMPONENT_VERSION "4.02"

/* Capacity of the two text buffers of the LibInit entries. */
#define QUIB_LIBINIT_TEXT_SIZE 256

typedef uint8_t QuibBool; /* 0 false, anything else true */

/* Bytes the caller lends for the duration of the call. */
typedef struct QuibBytes {
  const uint8_t* Data;
  size_t Size;
} QuibBytes;

/* Bytes handed to the caller: malloc'd, freed by the caller with free(). */
typedef struct QuibOutBytes {
  uint8_t* Data;
  size_t Size;
} QuibOutBytes;

typedef struct QuibRect {
  int32_t Left;
  int32_t Top;
  int32_t Right;
  int32_t Bottom;
} QuibRect;

/* Graphic kinds, as the engine numbers them. */
enum {
  QUIB_GRAPHIC_UNKNOWN = 0,
  QUIB_GRAPHIC_BITMAP = 1,
  QUIB_GRAPHIC_ICON = 2,
  QUIB_GRAPHIC_METAFILE = 3,
  QUIB_GRAPHIC_JPEG = 4
};

/* A graphic passed by value: the bytes of its file form (BMP, ICO, EMF, JPEG). */
typedef struct QuibGraphic {
  QuibBytes Bytes;
  int32_t Kind;
} QuibGraphic;

/* 32-bit pixels (blue, green, red, alpha) a drawing goes into. */
typedef struct QuibPixels {
  uint8_t* Data;
  size_t Size;
  int32_t Width;
  int32_t Height;
  int32_t Stride; /* bytes from one row to the next */
} QuibPixels;

/* Results of QuibAdvFeatures_BarcodeMakeMetafile. */
enum {
  QUIB_BARCODE_OK = 0,
  QUIB_BARCODE_BAD_LENGTH = 1,
  QUIB_BARCODE_FAILED = 2,
  QUIB_BARCODE_BAD_CHARACTER = 4
};

typedef struct QuibCompressContext QuibCompressContext;
typedef struct QuibVideo QuibVideo;
typedef struct QuibAdvImage QuibAdvImage;
typedef struct QuibBarcode QuibBarcode;
/* A component's security context; 0 stands for none. */
typedef uint32_t QuibSecurityContext;

/* ---- QuibLib: imaging and codecs ---------------------------------------- */

/* How QuibLib_AddBitmapToTiff compresses a page: the engine's compression
 * schemes by ordinal. AUTO: CCITT G4 for a black-and-white bitmap, LZW
 * otherwise. JPEG2000 has no TIFF form here and is refused. */
enum {
  QUIB_COMPRESSION_AUTO = 0,
  QUIB_COMPRESSION_NONE = 1,
  QUIB_COMPRESSION_ZLIB = 2,
  QUIB_COMPRESSION_LZW = 3,
  QUIB_COMPRESSION_JPEG = 4,
  QUIB_COMPRESSION_JPEG2000 = 5,
  QUIB_COMPRESSION_CCITT = 6
};

/* Appends the bitmap (the bytes of a BMP file) as the last page of the TIFF
 * file, which is made when it does not exist; the file name is UTF-8. CCITT
 * pages are black and white: other bitmaps are reduced to two levels. options:
 * -1, the library's defaults, or QUIB_TIFF_APPEND_IN_PLACE. 0 on failure, the
 * file then left as it was and errno set to the system's reason (0 when no
 * system call failed). */
/* By default the file with its new page is written beside it and takes its
 * name, so that however the writing ends the file has its earlier pages or
 * those and the new one. With this option the page is written where the
 * file ends and linked after its last page, the earlier pages not written
 * again: for a scratch file that becomes the document only once it is
 * complete. A page that fails leaves the file as it was; a writer stopped
 * half-way may leave bytes after the last page, which the caller gives up. */
enum { QUIB_TIFF_APPEND_IN_PLACE = 1 };
QUIB_EXPORT QuibBool QuibLib_AddBitmapToTiff(QuibBytes bitmap, const char* fileName,
                                             int32_t compressionScheme, int32_t options);
QUIB_EXPORT QuibBool QuibLib_Compress_CCITT_G4(QuibCompressContext* context, QuibBytes bitmap,
                                               QuibOutBytes* compressed);
QUIB_EXPORT QuibBool QuibLib_Compress_Jpeg2000(QuibCompressContext* context, QuibBytes bitmap,
                                               int32_t parameter, QuibOutBytes* compressed);
QUIB_EXPORT QuibBool QuibLib_Compress_LZW(QuibCompressContext* context, QuibBytes data,
                                          QuibOutBytes* compressed);
QUIB_EXPORT QuibBool QuibLib_Compress_ZLib(QuibCompressContext* context, QuibBytes data,
                                           QuibOutBytes* compressed);
/* Ends a context of QuibLib_CompressInit; NULL is ignored. */
QUIB_EXPORT void QuibLib_CompressEnd(QuibCompressContext* context);
/* A new compression context; NULL on failure. */
QUIB_EXPORT QuibCompressContext* QuibLib_CompressInit(void);
QUIB_EXPORT void QuibLib_LibClose(void);
QUIB_EXPORT QuibBool QuibLib_LibInit(const char* libraryFolder, char* version, size_t versionSize,
                                     char* information, size_t informationSize, uint8_t* flags);
/* One page of an image file as a bitmap, with the file's page count; 0 on failure. */
QUIB_EXPORT QuibBool QuibLib_LoadImage(const char* fileName, int32_t pageIndex, QuibBool wantAlpha,
                                       int32_t* itemCount, QuibOutBytes* bitmap);
/* Closes a video of QuibLib_VideoOpen; NULL is ignored. */
QUIB_EXPORT void QuibLib_VideoClose(QuibVideo* video);
QUIB_EXPORT QuibBool QuibLib_VideoExtractFrame(QuibVideo* video, int32_t frameIndex, QuibBool wantAlpha,
                                               QuibOutBytes* bitmap);
/* Opens a video and gives its frame count; NULL on failure. */
QUIB_EXPORT QuibVideo* QuibLib_VideoOpen(const char* fileName, int32_t* itemCount);

/* ---- QuibAdvFeatures1: advanced graphics -------------------------------- */

/* Copies the sRGB colour profile into the buffer; its length, 0 on failure. */
QUIB_EXPORT size_t QuibAdvFeatures_GetSrgbProfile(uint8_t* buffer, size_t bufferSize);
QUIB_EXPORT void QuibAdvFeatures_LibClose(void);
QUIB_EXPORT QuibBool QuibAdvFeatures_LibInit(const char* libraryFolder, char* version, size_t versionSize,
                                             char* information, size_t informationSize, uint8_t* flags);
QUIB_EXPORT QuibBool QuibAdvFeatures_ApplyMask(QuibAdvImage* image, QuibGraphic mask, int32_t masterOpacity,
                                               QuibRect rect, int32_t mode);
/* A new 32-bit image filled with the colour; NULL on failure. */
QUIB_EXPORT QuibAdvImage* QuibAdvFeatures_Create(int32_t width, int32_t height, uint32_t backgroundColor);
QUIB_EXPORT QuibAdvImage* QuibAdvFeatures_CreateAlphaShadow(const QuibAdvImage* image, int32_t parameter);
QUIB_EXPORT QuibAdvImage* QuibAdvFeatures_CreateFromGraphic(QuibGraphic graphic);
QUIB_EXPORT QuibBool QuibAdvFeatures_DrawTo(const QuibAdvImage* source, QuibAdvImage* destination,
                                            QuibRect destinationRect, int32_t opacity, int32_t mode);
QUIB_EXPORT QuibBool QuibAdvFeatures_DrawToCanvas(const QuibAdvImage* image, QuibPixels* target,
                                                  QuibRect sourceRect, QuibRect destinationRect);
/* Frees an image of this library; NULL is ignored. */
QUIB_EXPORT void QuibAdvFeatures_Free(QuibAdvImage* image);
/* The image as a 32-bit bitmap; 0 on failure. */
QUIB_EXPORT QuibBool QuibAdvFeatures_GetBitmap(const QuibAdvImage* image, QuibOutBytes* bitmap);
/* 0 for no image. */
QUIB_EXPORT int32_t QuibAdvFeatures_GetHeight(const QuibAdvImage* image);
QUIB_EXPORT int32_t QuibAdvFeatures_GetWidth(const QuibAdvImage* image);
QUIB_EXPORT QuibBool QuibAdvFeatures_MakeAlphaFromLuminosity(QuibAdvImage* image);
QUIB_EXPORT QuibBool QuibAdvFeatures_MakeOpaqueExceptForColor(QuibAdvImage* image, uint32_t color);
QUIB_EXPORT QuibBool QuibAdvFeatures_MakeTransparent(QuibAdvImage* image, QuibBool automaticColor,
                                                     uint32_t color, int32_t range);
QUIB_EXPORT QuibBool QuibAdvFeatures_ResetAlpha(QuibAdvImage* image, uint8_t alpha);
QUIB_EXPORT QuibBool QuibAdvFeatures_SaveToColorAndAlphaFiles(const QuibAdvImage* image, const char* colorFileName,
                                                              const char* alphaFileName);
QUIB_EXPORT QuibBool QuibAdvFeatures_StretchDrawGraphic(QuibGraphic graphic, QuibAdvImage* target, QuibRect rect);
/* Ends a barcode handler of QuibAdvFeatures_BarcodeInit; NULL is ignored. */
QUIB_EXPORT void QuibAdvFeatures_BarcodeEnd(QuibBarcode* handler);
/* A new barcode handler; NULL on failure. */
QUIB_EXPORT QuibBarcode* QuibAdvFeatures_BarcodeInit(void);
/* One of the QUIB_BARCODE_ results; the metafile's bytes on QUIB_BARCODE_OK. */
QUIB_EXPORT int32_t QuibAdvFeatures_BarcodeMakeMetafile(QuibBarcode* handler, QuibRect rect, QuibOutBytes* metafile);
QUIB_EXPORT QuibBool QuibAdvFeatures_BarcodeSetFont(QuibBarcode* handler, uint32_t fontColor, uint32_t backgroundColor,
                                                    const char* fontName, int32_t fontSize, int32_t charset,
                                                    int32_t angleDegrees, QuibBool bold, QuibBool italic,
                                                    QuibBool strikeOut, QuibBool underline);
/* value NULL: no value yet, only the nominal size is asked. */
QUIB_EXPORT QuibBool QuibAdvFeatures_BarcodeSetParams(QuibBarcode* handler, const char* value, int32_t barcodeType,
                                                      int32_t* nominalHeight, int32_t* nominalWidth,
                                                      QuibBool showMarginIndicator, QuibBool showCheckDigit,
                                                      QuibBool autoCheck, QuibBool showText, int32_t barThickness);

/* ---- QuibAdvFeatures2: the second file of the advanced graphics ---------- */

/* Writes the file's version; 0 when the buffer cannot hold it. */
QUIB_EXPORT QuibBool QuibAdvFeatures2_GetVersion(char* version, size_t versionSize);

/* ---- QuibAdvSecurity: certificates, signatures, encryption -------------- */

/* Ends a context of QuibAdvSecurity_DocInit; 0 and unknown contexts are ignored. */
QUIB_EXPORT void QuibAdvSecurity_DocEnd(QuibSecurityContext context);
/* A new security context for one component; 0 on failure. */
QUIB_EXPORT QuibSecurityContext QuibAdvSecurity_DocInit(void);
QUIB_EXPORT void QuibAdvSecurity_LibClose(void);
QUIB_EXPORT QuibBool QuibAdvSecurity_LibInit(const char* libraryFolder, char* version, size_t versionSize,
                                             char* information, size_t informationSize, uint8_t* flags);
/* Copies the default signature picture (JPEG) into the buffer; its length, 0 on failure. */
QUIB_EXPORT size_t QuibAdvSecurity_LoadDefaultImage(uint8_t* buffer, size_t bufferSize);
/* Loads a certificate into the context and fills `lines` with its
 * "name=value" lines (UTF-8, each ended by CR LF), the first "CertID=" with
 * the ID that finds it again; 0 on failure, `lines` then empty. The texts are
 * UTF-8. From a PKCS#12 file opened with the password: */
QUIB_EXPORT QuibBool QuibAdvSecurity_LoadFileCertificate(QuibSecurityContext context, const char* fileName,
                                                         const char* password, char* lines, size_t linesSize);
/* From a certificate store by the common names of its issuer and subject;
 * the stores are folders (see companions/CertificateFiles.h). */
QUIB_EXPORT QuibBool QuibAdvSecurity_LoadWinCertificate(QuibSecurityContext context, const char* storeName,
                                                        const char* issuerName, char* lines, size_t linesSize,
                                                        const char* subjectName);
/* A local date-time (days since 1899-12-30) as universal time. */
QUIB_EXPORT double QuibAdvSecurity_LocalTimeToUtcTime(double localTime);
/* Signs or encrypts the finished PDF file as SetEncryption and SetSignature
 * asked since the last call, then forgets what they asked. Replaces the
 * block (freeing the old one) with the new file. 0 on failure (nothing
 * asked, bytes that are no file of the engine's writer, a file already
 * encrypted and asked to be encrypted again), the block then untouched. */
QUIB_EXPORT QuibBool QuibAdvSecurity_Process(QuibSecurityContext context, QuibOutBytes* file);
/* The encryption of the next file: "name=value" lines (UTF-8, each ended by
 * CR LF). "Algorithm=3" (AES-128) with "OwnerPassword", "UserPassword" and
 * "Permissions" (bit n permission n: print, fill in fields, extract,
 * extract for accessibility, comment, modify, assemble); or "Algorithm=4"
 * (public key, AES-128) with "CertCount" and, for each recipient i from 0,
 * "CertID<i>" of a certificate loaded in this context and "Permissions<i>".
 * RC4 (1 and 2) is the engine's own and refused here. 0 when refused. */
QUIB_EXPORT QuibBool QuibAdvSecurity_SetEncryption(QuibSecurityContext context, const char* parameters);
/* The signature of the next file: lines "CertID" (a certificate loaded in
 * this context, with its private key), "LocalTime" (days since 1899-12-30,
 * a point or a comma before the fraction), "SignatureType=1", "Author",
 * "ContactInfo", "Reason". Time-stamp parameters, when not empty or NULL,
 * have the signature time-stamped (RFC 3161, SHA-256) by the server
 * "TsaServer" (an http or https address), with "UserName" and "Password"
 * for a server that asks for them, "Policy" (an object identifier) and
 * "Timeout" (seconds, default 30); Process then fails when the server
 * gives no time stamp. 0 when refused. */
QUIB_EXPORT QuibBool QuibAdvSecurity_SetSignature(QuibSecurityContext context, const char* parameters,
                                                  const char* timeStampParameters);

#ifdef __cplusplus
}
#endif

#endif /* QUIB_COMPANION_API_H */
