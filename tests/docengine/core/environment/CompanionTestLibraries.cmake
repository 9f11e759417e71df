# Test builds of the companion libraries: the same sources with compile
# definitions, each set in its own folder under bin/companion-tests. All of
# them record the entries they are called through (QUIB_COMPANION_TRACE).
find_package(OpenSSL 3 REQUIRED)
set(QUIB_TEST_COMPANIONS_DIR ${CMAKE_BINARY_DIR}/bin/companion-tests)
set(QUIB_COMPANION_SOURCES ${PROJECT_SOURCE_DIR}/companions)

function(quib_add_test_companion target variant base source)
  quib_add_companion(${target} OUTPUT_NAME ${base} DIRECTORY ${QUIB_TEST_COMPANIONS_DIR}/${variant}
    SOURCES ${QUIB_COMPANION_SOURCES}/${source}
    DEFINITIONS QUIB_COMPANION_TRACE ${ARGN})
endfunction()

# The four libraries as installed, recording their calls.
quib_add_test_companion(QuibLib_traced traced QuibLib QuibLib.cpp)
quib_add_test_companion(QuibAdvFeatures1_traced traced QuibAdvFeatures1 QuibAdvFeatures1.cpp)
quib_add_test_companion(QuibAdvFeatures2_traced traced QuibAdvFeatures2 QuibAdvFeatures2.cpp)
quib_add_test_companion(QuibAdvSecurity_traced traced QuibAdvSecurity QuibAdvSecurity.cpp)
target_sources(QuibAdvSecurity_traced PRIVATE ${QUIB_COMPANION_SOURCES}/CertificateFiles.cpp)
target_sources(QuibAdvSecurity_traced PRIVATE ${QUIB_COMPANION_SOURCES}/DefaultSignaturePicture.cpp)
target_link_libraries(QuibAdvSecurity_traced PRIVATE QuibAdvSecurityPdf)
target_link_libraries(QuibAdvSecurity_traced PRIVATE platform_bitmap)
target_link_libraries(QuibAdvFeatures1_traced PRIVATE PkgConfig::LCMS2)
target_link_libraries(QuibAdvFeatures1_traced PRIVATE QuibAdvFeaturesImages)
target_link_libraries(QuibAdvFeatures1_traced PRIVATE QuibAdvFeaturesBarcodes)
# Another version than the component's.
quib_add_test_companion(QuibLib_wrong_version wrong-version QuibLib QuibLib.cpp QUIB_REPORTED_VERSION="4.01")
quib_add_test_companion(QuibAdvFeatures2_wrong_version wrong-version QuibAdvFeatures2 QuibAdvFeatures2.cpp
  QUIB_REPORTED_VERSION="4.01")
# An initialization that declines.
quib_add_test_companion(QuibLib_refused refused QuibLib QuibLib.cpp QUIB_TEST_REFUSE_INIT)
# One entry exported under another name.
quib_add_test_companion(QuibLib_missing_entry missing-entry QuibLib QuibLib.cpp
  QuibLib_LoadImage=QuibLib_LoadImage_Withdrawn)

# Every build of QuibLib writes TIFF pages.
foreach(quib_lib_build QuibLib_traced QuibLib_wrong_version QuibLib_refused QuibLib_missing_entry)
  target_link_libraries(${quib_lib_build} PRIVATE QuibLibTiffPages)
endforeach()
# And encodes image streams.
foreach(quib_lib_build QuibLib_traced QuibLib_wrong_version QuibLib_refused QuibLib_missing_entry)
  target_link_libraries(${quib_lib_build} PRIVATE QuibLibEncoders)
endforeach()
# And reads image files.
foreach(quib_lib_build QuibLib_traced QuibLib_wrong_version QuibLib_refused QuibLib_missing_entry)
  target_link_libraries(${quib_lib_build} PRIVATE QuibLibImageFiles)
endforeach()
# And video frames.
foreach(quib_lib_build QuibLib_traced QuibLib_wrong_version QuibLib_refused QuibLib_missing_entry)
  target_link_libraries(${quib_lib_build} PRIVATE QuibLibVideoFrames)
endforeach()

add_custom_target(companion_test_libraries DEPENDS
  QuibLib_traced QuibAdvFeatures1_traced QuibAdvFeatures2_traced QuibAdvSecurity_traced
  QuibLib_wrong_version QuibAdvFeatures2_wrong_version QuibLib_refused QuibLib_missing_entry)
