// Page frame: a header of the app layer, in its win32/ folder.
