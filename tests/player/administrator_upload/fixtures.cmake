# The remote movie whose file operations the settings of this folder bind, served beside both forms of
# its movies.
lumio_movie(player_administrator_upload_child OUTPUT player/administrator_upload/file_settings_child.lmv
            SOURCES "${PROJECT_SOURCE_DIR}/tests/player/administrator/file_settings_child.ls")
lumio_movie(player_administrator_upload_child_stubs OUTPUT player/administrator_upload/stubs/file_settings_child.lmv
            SOURCES "${PROJECT_SOURCE_DIR}/tests/player/administrator/file_settings_child.ls" OPTIONS --stubs)
