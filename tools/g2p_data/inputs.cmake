# Where the front end's input files are: Debian's python3-jieba and unicode-data under /usr on
# Linux; on macOS the same packages, unpacked into the build folder by scripts/third-party.
if(APPLE)
  set(scrivly_jieba_root "${SCRIVLY_THIRD_PARTY_DIR}/jieba")
  set(scrivly_unicode_data_root "${SCRIVLY_THIRD_PARTY_DIR}/unicode-data")
else()
  set(scrivly_jieba_root "")
  set(scrivly_unicode_data_root "")
endif()
set(SCRIVLY_JIEBA_DIR "${scrivly_jieba_root}/usr/lib/python3/dist-packages/jieba" CACHE PATH "python3-jieba's package folder")
set(SCRIVLY_UNIHAN_READINGS "${scrivly_unicode_data_root}/usr/share/unicode/Unihan_Readings.txt.bz2" CACHE FILEPATH "unicode-data's Unihan_Readings.txt.bz2")
