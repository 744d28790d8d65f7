// Runtime helpers that the SDL library built from source calls but does not declare (its
// port would have): the game's page code names them as its dependencies.
mergeInto(LibraryManager.library, {
  numerate_runtime_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  numerate_runtime_helpers: function () {},
});
